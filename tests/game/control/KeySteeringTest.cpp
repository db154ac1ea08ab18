// Arrows, WASD and a gamepad's left stick reach the joysticks through the axes "Horizontal" and
// "Vertical": while no finger or mouse holds the stick, they drag the knob to that side, and the
// knob comes back when they are let go.
#include "JoystickFixture.h"
#include "StickVariantFixture.h"
#include "game/control/PlayerJoyStick.h"
#include "game/control/PlayerJoyStickMouse1.h"

namespace mc::test {
namespace {

using game::joystick;
using game::PlayerJoyStick;
using game::PlayerJoyStickMouse1;

void axes(World& w, float h, float v) {
    w.input().setAxis("Horizontal", h);
    w.input().setAxis("Vertical", v);
}

class LionKeysTest : public JoystickFixture {};

TEST_F(LionKeysTest, UpWalksTheLionAsAKnobPushedToTheEdgeAndLettingGoStopsIt) {
    start();
    axes(world(), 0.0f, 1.0f);
    steps(10);
    EXPECT_NEAR(knobDeflection().y, 0.05f, 1e-5f);
    EXPECT_NEAR(body->position().z, 10.0f * kWalkStep, 1e-4f);
    EXPECT_FALSE(joystick::isJoyStickTouched) << "keys hold no finger";
    axes(world(), 0.0f, 0.0f);
    const Vec3 stop = body->position();
    trace.clear();
    steps(5);
    EXPECT_EQ(knob->localPosition(), kRest);
    EXPECT_EQ(body->position(), stop);
    EXPECT_EQ(played("idle"), 1);
}

TEST_F(LionKeysTest, AFingerOnTheKnobWinsOverTheKeys) {
    start();
    axes(world(), -1.0f, 0.0f);
    hold({fromCentre({55.0f, 0.0f})}, 3);
    EXPECT_GT(knobDeflection().x, 0.03f) << "the finger's side, not the keys'";
}

class VariantKeysTest : public StickVariantFixture {};

TEST_F(VariantKeysTest, RightTurnsTheRobotRightAndDownWalksItBackward) {
    robotStick<PlayerJoyStickMouse1>(2.0f);
    run();
    axes(world(), 1.0f, 0.0f);
    run(5);
    EXPECT_NEAR(knobDeflection().x, 0.05f, 1e-5f);
    EXPECT_NEAR(yaw(), 5.0f * 40.0f * 0.05f, 1e-2f);
    axes(world(), 0.0f, -1.0f);
    run(2);
    const float back = forwardDuring([&] { run(); });
    EXPECT_NEAR(back, -0.5f * 2.0f * kFrame, 1e-4f);
    axes(world(), 0.0f, 0.0f);
    run();
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
    EXPECT_EQ(bodyClips->current(), "shootidle");
}

TEST_F(VariantKeysTest, AGamepadStickTiltedHalfwayDragsTheKnobHalfway) {
    robotStick<PlayerJoyStick>(2.0f);
    run();
    axes(world(), 0.0f, 0.5f);
    run();
    EXPECT_NEAR(knobDeflection().y, 0.025f, 1e-5f);
    axes(world(), 0.02f, 0.02f);  // inside the dead zone: let go
    run();
    EXPECT_EQ(Vec3(knob->localPosition()), kRest);
}

}  // namespace
}  // namespace mc::test
