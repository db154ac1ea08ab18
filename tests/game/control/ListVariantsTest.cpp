// The robot's and the flying horse's touch joysticks, which follow a touch by its place in the
// touch list: their speed rules, where a backward walk needs a small deflection and a low knob,
// the flying horse's effect, release clip and sprint toggle, and a captured place that runs past
// the end of the list.
#include <tuple>

#include "StickVariantFixture.h"
#include "game/control/PlayerJoyStick.h"
#include "game/control/PlayerJoyStickfly.h"

namespace mc::test {
namespace {

using game::PlayerJoyStick;
using game::PlayerJoyStickfly;

constexpr float kSpeed = 2.0f;

class ListVariantsTest : public StickVariantFixture {
  protected:
    PlayerJoyStick& robot() { return robotStick<PlayerJoyStick>(kSpeed); }
    PlayerJoyStickfly& horse() { return horseStick<PlayerJoyStickfly>(kSpeed); }
    float lastFactor() {
        return forwardDuring([&] { run(); }) / (kFrame * kSpeed);
    }
};

struct ListRuleCase {
    const char* name;
    std::vector<Vec2> path;  // viewport units from the knob's centre, one per frame
    int sprintFrom;          // the sprint is on from this frame of the path (-1: never)
    float factor;            // in the last frame
};

class ListRulesTest : public ListVariantsTest, public ::testing::WithParamInterface<std::tuple<bool, ListRuleCase>> {};

TEST_P(ListRulesTest, BackwardNeedsASmallDeflectionAndALowKnobElseTheFactorStays) {
    const auto& [flying, c] = GetParam();
    bool& running = flying ? horse().isrunning : robot().isrunning;
    run();
    for (std::size_t i = 0; i < c.path.size(); ++i) {
        running = c.sprintFrom >= 0 && static_cast<int>(i) >= c.sprintFrom;
        touch({at(c.path[i].x, c.path[i].y)});
        if (i + 1 < c.path.size()) run();
    }
    EXPECT_NEAR(lastFactor(), c.factor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListRulesTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            // A release never resets the factor: the first touch on the centre goes on at 1.
            ListRuleCase{"OnTheCentreAboveTheLineKeepsTheStartFactor", {{0, 0}}, -1, 1.0f},
            ListRuleCase{"UpWalks", {{0, 0.05f}}, -1, 1.0f},
            ListRuleCase{"UpWithTheSprintRuns", {{0, 0.05f}}, 0, 3.0f},
            ListRuleCase{"ASmallPullBelowTheLineWalksBackward", {{0, -0.03f}, {0, -0.03f}}, -1, -0.5f},
            ListRuleCase{"AFarPullBelowTheLineGoesOnWalking", {{0, 0.05f}, {0, -0.05f}, {0, -0.05f}}, -1, 1.0f},
            ListRuleCase{"AfterASprintTheCentreGoesOnSprinting", {{0, 0.05f}, {0, 0.05f}, {0, 0}}, 0, 3.0f},
            ListRuleCase{"ASprintBelowTheLineWaitsForTheKnobToRise",
                         {{0, 0.05f}, {0, -0.05f}, {0, -0.05f}, {0, -0.05f}},
                         2,
                         1.0f},
            ListRuleCase{"ThenRisesIntoTheSprint",
                         {{0, 0.05f}, {0, -0.05f}, {0, -0.05f}, {0, 0.05f}, {0, 0.05f}},
                         2,
                         3.0f})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Flying" : "Robot") + std::get<1>(info.param).name;
    });

TEST_F(ListVariantsTest, TheTurnIsThirtyFiveDegreesTimesTheFactorPerFrame) {
    robot();
    run();
    touch({at(0.0f, 0.0f)});
    run();  // factor 1 from the start
    touch({at(0.025f, -0.03f)});
    run();  // a small deflection from the resting height: still the factor 1
    touch({at(0.025f, -0.03f)});
    const float before = yaw();
    run();  // now below the line with a small deflection: backward, turning the other way
    EXPECT_NEAR(yaw() - before, 35.0f * 0.025f * -0.5f, 1e-3f);
}

TEST_F(ListVariantsTest, EachObjectKeepsItsOwnHeldFlag) {
    auto& a = robot();
    Object& other = world().createObject("OtherKnob");
    other.setLocalPosition(Vec3(0.8f, 0.19f, 0.1f));
    other.add<ScreenElement>().pixelSize = Vec2(120.0f, 120.0f);
    auto& b = other.add<PlayerJoyStick>();
    b.gun = gun;
    b.emptygamobj = marker;
    b.player = body;
    b.panthar = body;
    run();
    touch({at(0.0f, 0.02f)});
    run();
    EXPECT_TRUE(a.isJoyStickTouched);
    EXPECT_FALSE(b.isJoyStickTouched);
}

TEST_F(ListVariantsTest, ACapturedPlacePastTheEndOfTheListLetsTheStickGo) {
    auto& s = robot();
    run();
    touch({{1000.0f, 300.0f}, at(0.0f, 0.05f)});
    run(2);
    ASSERT_TRUE(s.isJoyStickTouched);
    trace.clear();
    touch({{1000.0f, 300.0f}});  // the stick's finger lifted; place 1 no longer exists
    run();
    EXPECT_FALSE(s.isJoyStickTouched);
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
    EXPECT_EQ(played("Body", "shootidle"), 1);
}

TEST_F(ListVariantsTest, TheEffectLagsTheStickByAFrame) {
    horse();
    run();
    touch({at(0.0f, 0.02f)});
    run();
    EXPECT_FALSE(effect->activeSelf()) << "the frame of the capture";
    run();
    EXPECT_TRUE(effect->activeSelf());
    touch({});
    run();
    EXPECT_TRUE(effect->activeSelf()) << "the frame of the release";
    run();
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(ListVariantsTest, LettingGoFliesOnWithRun2AndTheWingsAtTheirLastSpeed) {
    auto& s = horse();
    run();
    s.runactive();
    touch({at(0.0f, 0.05f)});
    run(2);
    EXPECT_FLOAT_EQ(wings->speed("wingswalk"), 5.0f);
    trace.clear();
    touch({});
    run();
    EXPECT_EQ(played("Body", "run2"), 1);
    EXPECT_EQ(wings->current(), "wingswalk");
    EXPECT_FLOAT_EQ(wings->speed("wingswalk"), 5.0f);
}

TEST_F(ListVariantsTest, TheToggleAfterRunupNeedsTwoPressesToSprintAgain) {
    auto& s = horse();
    run();
    s.run();
    EXPECT_TRUE(s.isrunning);
    s.runup();
    EXPECT_FALSE(s.isrunning);
    s.run();
    EXPECT_FALSE(s.isrunning) << "the press after runup turns the toggle off";
    s.run();
    EXPECT_TRUE(s.isrunning);
    s.runFalseCheck();
    EXPECT_FALSE(s.isrunning);
    s.runactive();
    s.run();
    EXPECT_FALSE(s.isrunning) << "the toggle was on: this press turns it off";
}

TEST_F(ListVariantsTest, TheRobotsSprintButtonIgnoresThePressingObject) {
    auto& s = robot();
    run();
    ASSERT_TRUE(world().call(s, "runactive", CallArg{Ref<Object>(knob)}));
    EXPECT_TRUE(s.isrunning);
    ASSERT_TRUE(world().call(s, "runUpactive"));
    EXPECT_FALSE(s.isrunning);
}

}  // namespace
}  // namespace mc::test
