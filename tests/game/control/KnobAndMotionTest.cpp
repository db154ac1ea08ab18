// The knob follows its finger within a radius; its deflection picks the speed factor and the clip,
// turns the body about the vertical and moves it through its character mover.
#include "JoystickFixture.h"
#include "platform/physics/BoxCollider.h"

namespace mc::test {
namespace {

using game::joystick;

class KnobAndMotionTest : public JoystickFixture {};

struct KnobCase {
    const char* name;
    Vec2 finger;      // pixels
    Vec2 deflection;  // the knob's expected displacement, viewport units
};

class KnobPlacementTest : public KnobAndMotionTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobPlacementTest, TheKnobSitsAtTheFingerOrOnTheRadiusInItsDirection) {
    start();
    hold({kCentre}, 1);
    hold({GetParam().finger}, 1);
    const Vec2 d = knobDeflection();
    EXPECT_NEAR(d.x, GetParam().deflection.x, 1e-6f);
    EXPECT_NEAR(d.y, GetParam().deflection.y, 1e-6f);
    EXPECT_LE(glm::length(d), stick->maxJoyDelta + 1e-6f);
    EXPECT_EQ(knob->localPosition().z, kRest.z);
}

// The finger's fraction of the screen, less the resting place.
Vec2 viewportOffset(Vec2 finger) {
    return finger / Vec2(1280.0f, 720.0f) - Vec2(0.15f, 0.25f);
}
Vec2 onRadius(Vec2 finger) {
    return glm::normalize(viewportOffset(finger)) * 0.05f;
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, KnobPlacementTest,
    ::testing::Values(KnobCase{"OnTheCentre", JoystickFixture::kCentre, {0.0f, 0.0f}},
                      // 30 pixels right and up: 0.023 of the width, 0.042 of the height, inside the radius.
                      KnobCase{
                          "EqualPixelsGiveLessXThanY", {222.0f, 210.0f}, {30.0f / 1280.0f, 30.0f / 720.0f}},
                      KnobCase{"FarUpRight", {1000.0f, 600.0f}, onRadius({1000.0f, 600.0f})},
                      KnobCase{"FarStraightDown", {192.0f, 0.0f}, {0.0f, -0.05f}},
                      KnobCase{"FarLeft", {0.0f, 180.0f}, {-0.05f, 0.0f}},
                      // 60 pixels right and up: 0.047 by 0.083 is outside the radius, so the knob is
                      // shortened along the finger's direction; its x stays the smaller part.
                      KnobCase{"EqualPixelsOutsideTheRadius", {252.0f, 240.0f}, onRadius({252.0f, 240.0f})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobAndMotionTest, OnAWideScreenEqualPixelDistancesDeflectLessAcrossThanUp) {
    start();
    hold({fromCentre({40.0f, 40.0f})}, 1);
    const Vec2 d = knobDeflection();
    EXPECT_LT(d.x, d.y);
    EXPECT_NEAR(d.y / d.x, 1280.0f / 720.0f, 1e-3f);
}

struct SpeedCase {
    const char* name;
    Vec2 finger;
    bool sprint;           // `run` pressed before the stick is held
    float unitsPerSecond;  // along the body's forward axis; negative is backward
    const char* clip;      // the body clip after a second
};

class SpeedTableTest : public KnobAndMotionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTableTest, OneSecondOfHoldingMovesTheBodyByTheRowsSpeed) {
    start();
    if (GetParam().sprint) press("run");
    grab(GetParam().finger);
    const Vec3 from = body->position();
    hold({GetParam().finger}, 50);
    EXPECT_NEAR(body->position().z - from.z, GetParam().unitsPerSecond, 1e-3f);
    EXPECT_NEAR(body->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->position().y, 0.0f, 1e-5f);
    EXPECT_EQ(bodyClips->current(), GetParam().clip);
    EXPECT_EQ(yaw(), 0.0f);  // straight up or down never steers
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpeedTableTest,
    ::testing::Values(
        SpeedCase{"DeadZoneWalksBackwardAtHalfSpeed", JoystickFixture::kCentre, false, -0.75f, "walk"},
        // 21 pixels up is 0.029 of the height: still inside the dead zone.
        SpeedCase{"JustInsideTheDeadZone", {192.0f, 201.0f}, false, -0.75f, "walk"},
        SpeedCase{"DeadZoneWithASprintStillWalksBackward", JoystickFixture::kCentre, true, -0.75f, "walk"},
        SpeedCase{"PushedUpWalks", {192.0f, 400.0f}, false, 1.5f, "walk"},
        // The knob never gets below height 0.2 from a resting height of 0.25: pulled straight
        // down, it walks forward like any other full deflection.
        SpeedCase{"PulledDownWalksForward", {192.0f, 0.0f}, false, 1.5f, "walk"},
        SpeedCase{"PushedUpWithASprintRuns", {192.0f, 400.0f}, true, 4.5f, "run"},
        // 25 pixels up is 0.035 of the height: the band keeps the factor (1 at start) and the
        // clip, so the body walks on with its idle clip.
        SpeedCase{"TheBandKeepsTheStartingFactorAndClip", {192.0f, 205.0f}, false, 1.5f, "idle"},
        SpeedCase{"TheBandWithASprintRuns", {192.0f, 205.0f}, true, 4.5f, "run"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobAndMotionTest, TheBandKeepsWhateverFactorAndClipTheLastRowChose) {
    start();
    hold({kCentre}, 10);  // backward
    const float z = body->position().z;
    hold({{192.0f, 205.0f}}, 10);
    EXPECT_NEAR(body->position().z - z, -0.5f * kWalkStep * 10.0f, 1e-4f);
    EXPECT_TRUE(bodyClips->isPlaying("walk"));
}

TEST_F(KnobAndMotionTest, AKnobBelowHeightPointTwoWalksBackwardFromTheStepAfterItGotThere) {
    stick->maxJoyDelta = 0.1f;  // lets the knob reach 0.15
    start();
    hold({kCentre}, 1);
    const float z = body->position().z;
    hold({{192.0f, 0.0f}}, 1);
    // This step still read the knob at rest: forward.
    EXPECT_FALSE(stick->isMovingBackWard);
    EXPECT_NEAR(body->position().z - z, kWalkStep, 1e-5f);
    EXPECT_NEAR(knob->localPosition().y, 0.15f, 1e-6f);
    hold({{192.0f, 0.0f}}, 20);
    EXPECT_TRUE(stick->isMovingBackWard);
    EXPECT_NEAR(body->position().z - z, kWalkStep - 20.0f * 0.5f * kWalkStep, 1e-4f);
    EXPECT_TRUE(bodyClips->isPlaying("walk"));
}

TEST_F(KnobAndMotionTest, AKnobRestingBelowHeightPointTwoAlwaysWalksBackward) {
    // Resting at 0.12, the knob stays below 0.2 however far up it goes.
    knob->setLocalPosition(Vec3(0.15f, 0.12f, 0.1f));
    start();
    hold({{192.0f, 0.12f * 720.0f}}, 1);  // the knob's centre
    hold({{192.0f, 700.0f}}, 10);         // full deflection up
    EXPECT_TRUE(stick->isMovingBackWard);
    EXPECT_NEAR(knob->localPosition().y, 0.17f, 1e-6f);
    EXPECT_NEAR(body->position().z, -0.5f * kWalkStep * 11.0f, 1e-4f);
}

struct TurnCase {
    const char* name;
    float fingerDx;        // pixels right of the centre
    float degreesPerStep;  // 30 × the knob's x deflection
};

class TurningTest : public KnobAndMotionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningTest, TheBodyTurnsByThirtyTimesTheSidewaysDeflectionEachStepAndWalksAlongItsHeading) {
    start();
    const int n = 40;
    const Vec2 finger = fromCentre({GetParam().fingerDx, 0.0f});
    grab(finger);
    Vec3 expected = body->position();
    hold({finger}, n);
    EXPECT_NEAR(yaw(), GetParam().degreesPerStep * n, 1e-3f);

    // Each step turns first, then moves one walking step along the new heading.
    for (int k = 1; k <= n; ++k) {
        const float h = glm::radians(GetParam().degreesPerStep * static_cast<float>(k));
        expected += Vec3(std::sin(h), 0.0f, std::cos(h)) * kWalkStep;
    }
    EXPECT_NEAR(body->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(body->position().z, expected.z, 1e-3f);
    EXPECT_EQ(body->up().y > 0.9999f, true);  // it stays upright
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TurningTest,
    ::testing::Values(TurnCase{"RightOfCentreTurnsRight", 57.6f, 30.0f * 57.6f / 1280.0f},
                      TurnCase{"LeftOfCentreTurnsLeft", -57.6f, -30.0f * 57.6f / 1280.0f},
                      TurnCase{"FarRightTurnsAtMostOneAndAHalfDegrees", 600.0f, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobAndMotionTest, ASceneBaseSpeedScalesEveryRow) {
    stick->playerSpeed = 3.0f;
    start();
    hold({kCentre}, 50);
    EXPECT_NEAR(body->position().z, -1.5f, 1e-3f);
}

TEST_F(KnobAndMotionTest, TheBodyMovesThroughItsMoverAndStopsAtAWall) {
    Object& wall = world().createObject("Wall");
    wall.setLocalPosition(Vec3(0.0f, 1.0f, 2.1f));  // near face at z = 2
    wall.setLocalScale(Vec3(10.0f, 2.0f, 0.2f));
    wall.add<BoxCollider>();
    start();
    press("run");
    grab({192.0f, 400.0f});
    hold({{192.0f, 400.0f}}, 100);  // 4.5 units a second for two seconds
    EXPECT_LE(body->position().z + mover->radius, 2.0f + 1e-4f);
    EXPECT_GT(body->position().z + mover->radius, 1.9f);

    // Disabled, the mover no longer blocks: the body walks through.
    mover->setEnabled(false);
    hold({{192.0f, 400.0f}}, 50);
    EXPECT_GT(body->position().z, 3.0f);
}

}  // namespace
}  // namespace mc::test
