// Every way of leaving a level after real transformations between every pair of forms. A body of
// a form that was never entered is switched (made kinematic) by the transformations while its
// control set has never been active; leaving the level must release it like every other body.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"

namespace mc::test {
namespace {

const std::string kRobotTip = "Level/Panels/RobotControlInstruction";
const std::string kCarTip = "Level/Panels/CArControlinstruction";

enum class Leave { Restart, Mainmenu, Next, RewardedSkip };

struct LeaveCase {
    int from;       // the form reached first, by a transformation from the lion at the level start
    int to;         // the form transformed into next
    Leave leave;
};

const char* formName(int form) { return form == game::forms::Lion ? "Lion" : form == game::forms::Robot ? "Robot" : "Car"; }

const char* leaveName(Leave l) {
    switch (l) {
        case Leave::Restart: return "Restart";
        case Leave::Mainmenu: return "Mainmenu";
        case Leave::Next: return "Next";
        case Leave::RewardedSkip: return "RewardedSkip";
    }
    return "?";
}

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << formName(c.from) << " to " << formName(c.to) << ", then " << leaveName(c.leave);
}

class LeavingAfterTransformationTest : public GameFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    /// Transforms into `form` through the director, lets the transformation finish and continues
    /// the tip it shows, as a player would.
    void transformTo(int form) {
        if (form == game::forms::Lion) director().TransformToLion();
        if (form == game::forms::Robot) director().TransformToCharacter();
        if (form == game::forms::Car) director().TransformToCar();
        ASSERT_FLOAT_EQ(world().clock().timeScale(), 0.2f);
        // 0.8 s of game clock for the effect and 0.1 s before the tip, then the frame that switches.
        gameSeconds(0.9);
        frames(1);
        ASSERT_EQ(game::MainmenuScript::MorvikINT, form);
        if (form == game::forms::Robot && active(kRobotTip)) director().ContinueinstrucitonRobot();
        if (form == game::forms::Car && active(kCarTip)) director().ContinueinstrucitonCar();
        frames(2);
    }
};

TEST_P(LeavingAfterTransformationTest, TheNextSceneLoadsAndPlays) {
    const LeaveCase c = GetParam();
    load(2);
    frames(1);
    director().ContinueOffcontinue();
    ASSERT_TRUE(active(level::LionTip));
    director().Continueinstruciton();
    frames(1);

    if (c.from != game::forms::Lion) {
        ASSERT_NO_FATAL_FAILURE(transformTo(c.from));
    }
    ASSERT_NO_FATAL_FAILURE(transformTo(c.to));

    std::string expected;
    switch (c.leave) {
        case Leave::Restart:
            director().Restart();
            expected = "2";
            break;
        case Leave::Mainmenu:
            director().Mainmenu();
            expected = "menu";
            break;
        case Leave::Next:
            director().Next();
            expected = "3";
            break;
        case Leave::RewardedSkip:
            world().deliverReward();
            expected = "3";
            break;
    }
    frames(2);
    EXPECT_EQ(world().scenes().activeName(), expected);
    // The new scene runs its physics, and leaving it again is as clean.
    frames(30);
    ASSERT_TRUE(world().scenes().loadNow(1).ok());
    frames(2);
    EXPECT_EQ(world().scenes().activeName(), "menu");
}

std::vector<LeaveCase> allCases() {
    std::vector<LeaveCase> cases;
    const int pairs[][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    for (const auto& p : pairs)
        for (Leave l : {Leave::Restart, Leave::Mainmenu, Leave::Next, Leave::RewardedSkip})
            cases.push_back({p[0], p[1], l});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPairAndWayOut, LeavingAfterTransformationTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             const LeaveCase& c = info.param;
                             return std::string(formName(c.from)) + "To" + formName(c.to) + "Then" +
                                    leaveName(c.leave);
                         });

}  // namespace
}  // namespace mc::test
