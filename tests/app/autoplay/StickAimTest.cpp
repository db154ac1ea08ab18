// Bearings and the knob deflections that turn the robot's body towards one.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/StickAim.h"

namespace mc::app {
namespace {

TEST(StickAimTest, BearingsRunFromPlusZTowardsPlusX) {
    EXPECT_FLOAT_EQ(StickAim::bearing({0, 0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(StickAim::bearing({1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(StickAim::bearing({-1, 0, 0}), -90.0f);
    EXPECT_FLOAT_EQ(std::abs(StickAim::bearing({0, 0, -1})), 180.0f);
}

TEST(StickAimTest, WrapsIntoOneTurnEitherWay) {
    struct Case {
        float in, out;
    };
    for (const Case c :
         {Case{0, 0}, Case{190, -170}, Case{-190, 170}, Case{540, -180}, Case{-45, -45}, Case{725, 5}})
        EXPECT_NEAR(StickAim::wrap(c.in), c.out, 1e-4f) << c.in;
}

TEST(StickAimTest, TurnsTheShortWayToATarget) {
    // Facing +z from the origin.
    EXPECT_NEAR(StickAim::turnTowards({0, 0, 1}, {0, 0}, {10, 10}), 45.0f, 1e-4f);
    EXPECT_NEAR(StickAim::turnTowards({0, 0, 1}, {0, 0}, {-10, 0}), -90.0f, 1e-4f);
    // Facing -x, a target behind and a little to +z: round by +z, the nearer side.
    EXPECT_NEAR(StickAim::turnTowards({-1, 0, 0}, {0, 0}, {10, 1}),
                180.0f - glm::degrees(std::atan2(1.0f, 10.0f)), 1e-3f);
    EXPECT_NEAR(StickAim::turnTowards({-1, 0, 0}, {0, 0}, {10, -1}),
                -(180.0f - glm::degrees(std::atan2(1.0f, 10.0f))), 1e-3f);
    // A target on the spot asks for no turn.
    EXPECT_FLOAT_EQ(StickAim::turnTowards({0, 0, 1}, {3, 3}, {3, 3}), 0.0f);
}

TEST(StickAimTest, AForwardDeflectionTurnsByTheWantedAngleAndKeepsWalking) {
    StickAim aim;  // the shooting stick: 35 degrees a frame per viewport unit, walking
    const Vec2 small = aim.deflectionFor(0.7f);
    EXPECT_NEAR(small.x * aim.degreesPerUnit * aim.speed, 0.7f, 1e-5f);
    // Pushed as far as ever, so that the stick walks (from 0.04) and never backs.
    EXPECT_NEAR(glm::length(small), aim.radius, 1e-6f);
    EXPECT_GT(small.y, 0.0f);
    // More than the stick can turn in a frame: as far over as the push allows.
    const Vec2 hard = aim.deflectionFor(-90.0f);
    EXPECT_FLOAT_EQ(hard.x, -aim.radius);
    EXPECT_NEAR(hard.y, 0.0f, 1e-6f);
    // Sprinting turns three times as fast for the same deflection.
    aim.speed = 3.0f;
    EXPECT_NEAR(aim.deflectionFor(0.7f).x, small.x / 3.0f, 1e-6f);
}

TEST(StickAimTest, ABackwardDeflectionLiesBelowTheLineAndTurnsTheOtherWay) {
    const StickAim aim;
    const Vec2 d = aim.backwardDeflectionFor(0.2f);
    // Under 0.04 from the rest and more than 0.027 below it: the stick backs at half speed...
    EXPECT_LT(glm::length(d), 0.04f);
    EXPECT_LT(d.y, -0.027f);
    // ...and turns by deflection × degrees × -0.5.
    EXPECT_NEAR(d.x * aim.degreesPerUnit * -0.5f, 0.2f, 1e-5f);
    // A big turn is held to what keeps the deflection small.
    EXPECT_LT(glm::length(aim.backwardDeflectionFor(45.0f)), 0.04f);
}

}  // namespace
}  // namespace mc::app
