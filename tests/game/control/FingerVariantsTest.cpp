// The joysticks that follow a finger by its identifier on phones and the mouse elsewhere: the
// speed rules of the lion's, the robot's and the flying horse's, the capture and release by
// finger, the mouse, the gun poses and the wing clips.
#include <functional>
#include <tuple>

#include "StickVariantFixture.h"
#include "game/control/PlayerJoyStickMouse1.h"
#include "game/control/PlayerJoyStickMousefly.h"
#include "game/control/joystickmouse.h"
#include "platform/core/Clock.h"

namespace mc::test {
namespace {

using game::joystickmouse;
using game::PlayerJoyStickMouse1;
using game::PlayerJoyStickMousefly;

constexpr float kSpeed = 2.0f;  // base speed the tests give the robot and flying variants

class FingerVariantsTest : public StickVariantFixture {
  protected:
    PlayerJoyStickMouse1& robot() { return robotStick<PlayerJoyStickMouse1>(kSpeed); }
    PlayerJoyStickMousefly& horse() { return horseStick<PlayerJoyStickMousefly>(kSpeed); }
    joystickmouse& lion() {
        auto& s = make<joystickmouse>();
        s.player = {body};
        s.player1 = body;
        s.runingsound = runningSound;
        return s;
    }
    /// The speed factor of the last frame, read from the body's travel along its heading.
    float factorOver(const std::function<void()>& frame, float base) {
        return forwardDuring(frame) / (kFrame * base);
    }
};

// ---------------------------------------------------------------------------------------------
// Speed rules of the robot and flying variants

struct RobotRuleCase {
    const char* name;
    std::vector<Vec2> path;  // the finger, viewport units from the knob's centre, one per frame
    bool sprint;             // the sprint button is down from the start
    float factor;            // in the last frame
    bool sprintAfter;
};

class RobotRulesTest : public FingerVariantsTest,
                       public ::testing::WithParamInterface<std::tuple<bool, RobotRuleCase>> {};

TEST_P(RobotRulesTest, TheFirstMatchingRowSetsTheFactorAndCancelsTheSprintNearTheCentreOrLow) {
    const auto& [flying, c] = GetParam();
    asPhone();
    bool& running = flying ? horse().isrunning : robot().isrunning;
    run();  // started, no finger
    running = c.sprint;
    for (std::size_t i = 0; i + 1 < c.path.size(); ++i) {
        touch({at(c.path[i].x, c.path[i].y)});
        run();
    }
    touch({at(c.path.back().x, c.path.back().y)});
    EXPECT_NEAR(factorOver([&] { run(); }, kSpeed), c.factor, 1e-3f);
    EXPECT_EQ(running, c.sprintAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RobotRulesTest,
    ::testing::Combine(::testing::Bool(), ::testing::Values(
        RobotRuleCase{"OnTheCentreWalksBackward", {{0, 0}}, false, -0.5f, false},
        RobotRuleCase{"UpWalks", {{0, 0.05f}, {0, 0.05f}}, false, 1.0f, false},
        RobotRuleCase{"UpWithTheSprintRuns", {{0, 0.05f}, {0, 0.05f}}, true, 3.0f, true},
        RobotRuleCase{"ASmallDeflectionCancelsTheSprint", {{0, 0.03f}}, true, -0.5f, false},
        // The first frame sprints from the resting height; the second sees the knob below the line.
        RobotRuleCase{"BelowTheLineCancelsTheSprint", {{0, -0.05f}, {0, -0.05f}}, true, -0.5f, false},
        RobotRuleCase{"SidewaysAboveTheLineWalks", {{0.045f, 0.0f}, {0.045f, 0.0f}}, false, 1.0f, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Flying" : "Robot") + std::get<1>(info.param).name;
    });

TEST_F(FingerVariantsTest, AboveTheWalkingBandWithoutASprintTheFactorStays) {
    asPhone();
    auto& s = robot();
    s.maxJoyDelta = 0.09f;
    run();
    touch({at(0.0f, 0.06f)});
    run(2);  // walking: factor 1
    touch({at(0.0f, 0.09f)});
    run();
    EXPECT_NEAR(factorOver([&] { run(); }, kSpeed), 1.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Speed rules of the lion's variant

struct LionRuleCase {
    const char* name;
    std::vector<Vec2> path;
    float factor;
    bool sound;  // the running sound is on afterwards
};

class LionRulesTest : public FingerVariantsTest, public ::testing::WithParamInterface<LionRuleCase> {};

TEST_P(LionRulesTest, BackwardNearTheCentreOrLowElseForward) {
    const LionRuleCase& c = GetParam();
    asPhone();
    knob->setLocalPosition(Vec3(0.15f, 0.21f, 0.1f));  // the lion's knob rests above its line at 0.2
    lion();
    run();
    for (std::size_t i = 0; i + 1 < c.path.size(); ++i) {
        touch({kCentre + Vec2(0.0f, 14.4f) + Vec2(c.path[i].x * kAcross, c.path[i].y * kUp)});
        run();
    }
    touch({kCentre + Vec2(0.0f, 14.4f) + Vec2(c.path.back().x * kAcross, c.path.back().y * kUp)});
    EXPECT_NEAR(factorOver([&] { run(); }, 10.5f), c.factor, 1e-3f);
    EXPECT_EQ(runningSound->activeSelf(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(Rows, LionRulesTest,
                         ::testing::Values(LionRuleCase{"OnTheCentre", {{0, 0}}, -0.5f, false},
                                           LionRuleCase{"JustOutOfTheDeadZone", {{0.035f, 0}}, 1.0f, false},
                                           LionRuleCase{"WalkingWithTheSound", {{0, 0.05f}}, 1.0f, true},
                                           LionRuleCase{"BelowTheLine", {{0, -0.05f}, {0, -0.05f}}, -0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FingerVariantsTest, TheLionsVariantKeepsMovingButChangesNoClipWhileAMovePlays) {
    asPhone();
    lion();
    run();
    joystickmouse::joyR = true;
    trace.clear();
    touch({at(0.0f, 0.05f)});
    run(3);
    touch({at(0.0f, 0.05f)}, {}, TouchPhase::Ended);
    run();
    EXPECT_GT(glm::length(body->position()), 0.0f);
    EXPECT_EQ(played("Body", "walk") + played("Body", "idle"), 0);
    joystickmouse::joyR = false;
}

// ---------------------------------------------------------------------------------------------
// Capture and release by finger

TEST_F(FingerVariantsTest, FingerZeroEndingAnywhereBeforeACaptureReleasesTheStick) {
    asPhone();
    robot();
    run();
    trace.clear();
    touch({{900.0f, 500.0f}}, {0}, TouchPhase::Ended);
    run();
    EXPECT_FALSE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_EQ(played("Body", "shootidle"), 1) << "the release plays the idle clip";
    // Finger 0 is forgotten now: another finger ending changes nothing.
    touch({{900.0f, 500.0f}}, {0}, TouchPhase::Ended);
    run();
    EXPECT_EQ(played("Body", "shootidle"), 1);
}

TEST_F(FingerVariantsTest, AFingerThatLandsAndLiftsInOneFrameCapturesAndReleases) {
    asPhone();
    robot();
    run();
    trace.clear();
    touch({at(0.0f, 0.05f)}, {3}, TouchPhase::Ended);
    run();
    EXPECT_FALSE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
    EXPECT_EQ(played("Body", "shootidle"), 1);
}

TEST_F(FingerVariantsTest, ADragBeyondTheKnobFreezesItWithoutAReleaseUntilTheFingerLifts) {
    asPhone();
    robot();
    run();
    touch({at(0.0f, 0.05f)});
    run(3);
    const Vec3 frozen = knob->localPosition();
    const Vec3 where = body->position();
    trace.clear();
    touch({{700.0f, 600.0f}});
    run(5);
    EXPECT_FALSE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_EQ(knob->localPosition(), frozen);
    EXPECT_EQ(body->position(), where);
    EXPECT_EQ(played("Body", "shootidle"), 0);
    touch({{700.0f, 600.0f}}, {0}, TouchPhase::Ended);
    run();
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
    EXPECT_EQ(played("Body", "shootidle"), 1);
}

TEST_F(FingerVariantsTest, TheFollowedFingerIsTheFirstOnTheKnobByIdentifierNotPlace) {
    asPhone();
    robot();
    run();
    touch({{1000.0f, 300.0f}, at(0.045f, 0.0f)}, {5, 9});
    run(2);
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_GT(yaw(), 0.0f);
    // Finger 5, off the knob, ends: the stick keeps following finger 9.
    world().input().setTouches({{5, TouchPhase::Ended, {1000.0f, 300.0f}}, {9, TouchPhase::Moved, at(0.045f, 0.0f)}});
    run();
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_GT(knobDeflection().x, 0.04f);
}

TEST_F(FingerVariantsTest, TheMouseHoldsFromAPressOnTheKnobUntilTheButtonGoesUpAnywhere) {
    robot();
    run();
    mouse({700.0f, 400.0f}, true);  // a press off the knob takes nothing
    run(2);
    EXPECT_FALSE(PlayerJoyStickMouse1::isJoyStickTouched);
    mouse({700.0f, 400.0f}, false);
    run();
    mouse(kCentre, true);
    run();
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched);
    mouse({900.0f, 600.0f}, true);  // far off the knob: still held, at the edge of the radius
    run(3);
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_NEAR(glm::length(knobDeflection()), 0.05f, 1e-5f);
    mouse({900.0f, 600.0f}, false);
    run();
    EXPECT_FALSE(PlayerJoyStickMouse1::isJoyStickTouched);
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
}

TEST_F(FingerVariantsTest, KeyZStartsAndEndsTheSprint) {
    auto& s = robot();
    run();
    world().input().setKey("z", true);
    run();
    EXPECT_TRUE(s.isrunning);
    run(3);
    EXPECT_TRUE(s.isrunning) << "held, not toggled";
    world().input().setKey("z", false);
    run();
    EXPECT_FALSE(s.isrunning);
}

// ---------------------------------------------------------------------------------------------
// Gun poses and wing clips

TEST_F(FingerVariantsTest, TheGunTakesItsWalkingPoseMovingAndItsIdlePoseWhenLetGo) {
    asPhone();
    robot();
    run();
    // The walking pose comes with the first touch near the centre; walking on keeps it.
    touch({at(0.0f, 0.0f)});
    run();
    touch({at(0.0f, 0.05f)});
    run(2);
    EXPECT_EQ(gun->localPosition(), kGunWalk);
    // Applied about z, then x, then y.
    const Vec3 walk = glm::radians(Vec3(-226.618f, 71.30699f, -71.56598f));
    const Quat zxy = glm::angleAxis(walk.y, Vec3(0, 1, 0)) * glm::angleAxis(walk.x, Vec3(1, 0, 0)) *
                     glm::angleAxis(walk.z, Vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(gun->localRotation(), zxy)), 1.0f - 1e-5f);
    EXPECT_EQ(bodyClips->current(), "shootwalk");

    touch({at(0.0f, 0.05f)}, {0}, TouchPhase::Ended);
    run();
    EXPECT_EQ(gun->localPosition(), kGunStart);
    const Vec3 idle = glm::radians(Vec3(-249.865f, 124.259f, -28.151f));
    const Quat idleZxy = glm::angleAxis(idle.y, Vec3(0, 1, 0)) * glm::angleAxis(idle.x, Vec3(1, 0, 0)) *
                         glm::angleAxis(idle.z, Vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(gun->localRotation(), idleZxy)), 1.0f - 1e-5f);
    EXPECT_EQ(bodyClips->current(), "shootidle");
}

TEST_F(FingerVariantsTest, TheWingsKeepTheSpeedOfTheLastWalkOrSprintWhenTheStickIsLetGo) {
    asPhone();
    auto& s = horse();
    run();
    touch({at(0.0f, 0.0f)});
    run();
    EXPECT_FLOAT_EQ(wings->speed("wingswalk"), 2.0f);
    s.runactive();
    touch({at(0.0f, 0.05f)});
    run(2);
    EXPECT_FLOAT_EQ(wings->speed("wingswalk"), 5.0f);
    touch({at(0.0f, 0.05f)}, {0}, TouchPhase::Ended);
    run();
    EXPECT_EQ(wings->current(), "wingswalk");
    EXPECT_FLOAT_EQ(wings->speed("wingswalk"), 5.0f);
}

TEST_F(FingerVariantsTest, TheRobotTurnsByFortyDegreesTimesTheFactorPerFrame) {
    asPhone();
    robot();
    run();
    touch({at(0.04f, 0.03f)});
    run();  // knob at 0.05 radius in the finger's direction; factor 1 (walking band)
    const float dz = knobDeflection().x;
    EXPECT_NEAR(yaw(), 40.0f * dz * 1.0f, 1e-3f);
}

}  // namespace
}  // namespace mc::test
