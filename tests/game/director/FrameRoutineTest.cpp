// The director's frame routine: one form's control set by the form number, and the enemy counter.
#include <gtest/gtest.h>

#include <array>

#include "game/GameFixture.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/frontend/MainmenuScript.h"

namespace mc::test {
namespace {

// Tests write the static form number or counters directly and run a frame, since the director
// copies them to the scene once per frame rather than at the moment of writing.
class FrameRoutineTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        load(2);
        startPlaying();
    }
    // The control sets shown: lion, robot, car.
    std::array<bool, 3> controls() {
        return {active(level::LionControls), active(level::RobotControls), active(level::CarControls)};
    }
};

TEST_F(FrameRoutineTest, TheFormNumberPicksOneControlSetOnTheNextFrame) {
    using C = std::array<bool, 3>;
    // The forms are visited in an order that enters the robot and the car from two sides each, so
    // a set left on by the previous form would show.
    const std::pair<int, C> steps[] = {
        {game::forms::Robot, {false, true, false}}, {game::forms::Car, {false, false, true}},
        {game::forms::Lion, {true, false, false}},  {game::forms::Car, {false, false, true}},
        {game::forms::Robot, {false, true, false}},
    };
    for (const auto& [form, expected] : steps) {
        game::MainmenuScript::MorvikINT = form;
        frames(1);
        EXPECT_EQ(controls(), expected) << "form " << form;
    }
}

// Pausing stops the game clock but not the frames, so the routine must not depend on elapsed game
// time.
TEST_F(FrameRoutineTest, TheControlSetsFollowTheFormAlsoWhileTheClockIsStopped) {
    click(level::PauseButton);
    game::MainmenuScript::MorvikINT = game::forms::Car;
    frames(1);
    EXPECT_EQ(controls(), (std::array<bool, 3>{false, false, true}));
}

class FormOutOfRangeTest : public FrameRoutineTest, public ::testing::WithParamInterface<int> {};

TEST_P(FormOutOfRangeTest, LeavesTheControlSetsAsTheyAre) {
    game::MainmenuScript::MorvikINT = game::forms::Robot;
    frames(1);
    // Even an odd mix, which no form number gives, stays.
    at(level::CarControls).setActive(true);
    // Robot gives {false, true, false} and the car's set was added by hand. A routine that fell
    // back to some default form would break this mix.
    game::MainmenuScript::MorvikINT = GetParam();
    frames(3);
    EXPECT_EQ(controls(), (std::array<bool, 3>{false, true, true}));
}

// The nearest values below and above the three form numbers, and one far away.
INSTANTIATE_TEST_SUITE_P(Values, FormOutOfRangeTest, ::testing::Values(-1, 3, 28));

TEST_F(FrameRoutineTest, TheEnemyCounterShowsOnlyTheDirectorsKillCount) {
    // Three different non-zero values, so if one of these counters reached the text, the failure
    // would tell which.
    game::EnmyLife::Counter = 5;
    game::BasicAI2::counter = 3;
    game::EnemyPuch::counter = 7;
    frames(1);
    EXPECT_EQ(text(level::EnemyCount), "0");

    game::Genral::Enemycounter = 3;
    frames(1);
    EXPECT_EQ(text(level::EnemyCount), "3");

    game::Genral::Enemycounter = 12;
    click(level::PauseButton);
    frames(1);
    EXPECT_EQ(text(level::EnemyCount), "12") << "the counter is kept up while the clock is stopped";
}

}  // namespace
}  // namespace mc::test
