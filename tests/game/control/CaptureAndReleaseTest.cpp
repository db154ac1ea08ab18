// The touch joystick takes one finger that lands on its knob and lets go only when every finger is
// up, or when the finger it follows no longer exists.
#include "JoystickFixture.h"

namespace mc::test {
namespace {

using game::joystick;

class CaptureAndReleaseTest : public JoystickFixture {};

// Left and right of the centre, inside the knob and past the band that keeps the speed factor.
const Vec2 kLeftOnKnob = JoystickFixture::fromCentre({-55.0f, 0.0f});
const Vec2 kRightOnKnob = JoystickFixture::fromCentre({55.0f, 0.0f});
const Vec2 kAwayRight{900.0f, 500.0f};

struct CaptureCase {
    const char* name;
    std::vector<Vec2> fingers;
    std::vector<int> ids;
    float knobSide;  // sign of the knob's x deflection: the captured finger's side
};

class CaptureOrderTest : public CaptureAndReleaseTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureOrderTest, TheFirstTouchInListOrderThatLiesOnTheKnobIsFollowed) {
    start();
    touch(GetParam().fingers, GetParam().ids);
    steps(3);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_GT(knobDeflection().x * GetParam().knobSide, 0.03f) << "knob at " << knob->localPosition().x;
    EXPECT_GT(yaw() * GetParam().knobSide, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, CaptureOrderTest,
    ::testing::Values(CaptureCase{"TwoOnTheKnobTheEarlierWins", {kLeftOnKnob, kRightOnKnob}, {}, -1.0f},
                      CaptureCase{"TwoOnTheKnobSwapped", {kRightOnKnob, kLeftOnKnob}, {}, 1.0f},
                      CaptureCase{"ListOrderNotFingerId", {kRightOnKnob, kLeftOnKnob}, {7, 2}, 1.0f},
                      CaptureCase{"AFingerOffTheKnobIsPassedOver", {kAwayRight, kLeftOnKnob}, {}, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureAndReleaseTest, AFingerThatSlidesOntoTheFreeKnobCapturesItAtTheNextStep) {
    start();
    hold({kAwayRight}, 10);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(body->position(), Vec3(0.0f));
    EXPECT_EQ(knob->localPosition(), kRest);

    hold({kCentre}, 1);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    // The same step already moves the body: backward, from the dead zone.
    EXPECT_NEAR(body->position().z, -0.5f * kWalkStep, 1e-5f);
}

TEST_F(CaptureAndReleaseTest, AFingerThatSlidesOffTheKnobKeepsItAtTheEdgeOfItsRadius) {
    start();
    hold({kCentre}, 1);
    hold({kAwayRight}, 1);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_NEAR(glm::length(knobDeflection()), stick->maxJoyDelta, 1e-6f);
}

class BareKnobTest : public JoystickFixture {
  protected:
    void SetUp() override {
        knobElement = false;
        JoystickFixture::SetUp();
    }
};

TEST_F(BareKnobTest, AKnobWithoutItsScreenElementIsNeverCaptured) {
    start();
    hold({kCentre}, 20);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(body->position(), Vec3(0.0f));
}

TEST_F(CaptureAndReleaseTest, ReleasedOnlyWhenEveryFingerIsUpWithTheKnobBackAndOneLogLine) {
    start();
    // The stick finger first, a second finger far up and to the right.
    hold({kCentre, kAwayRight}, 5);
    ASSERT_TRUE(joystick::isJoyStickTouched);
    EXPECT_EQ(knob->localPosition(), kRest);

    // The stick finger lifts; the other one now has the captured index and the knob follows it.
    hold({kAwayRight}, 5);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_EQ(logged("JoystickTouch"), 0);
    const Vec2 towards = glm::normalize(kAwayRight / Vec2(1280.0f, 720.0f) - Vec2(kRest));
    EXPECT_NEAR(knobDeflection().x, towards.x * stick->maxJoyDelta, 1e-6f);
    EXPECT_NEAR(knobDeflection().y, towards.y * stick->maxJoyDelta, 1e-6f);
    EXPECT_TRUE(bodyClips->isPlaying("walk"));

    liftAll();
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(knob->localPosition(), kRest);
    EXPECT_EQ(logged("JoystickTouch"), 1);
    EXPECT_TRUE(bodyClips->isPlaying("idle"));

    // Free, the stick neither moves the body nor logs again.
    const Vec3 at = body->position();
    steps(10);
    EXPECT_EQ(body->position(), at);
    EXPECT_EQ(logged("JoystickTouch"), 1);
}

TEST_F(CaptureAndReleaseTest, ACapturedIndexPastTheEndOfTheListReleasesTheStick) {
    start();
    // The stick finger is second in the list.
    hold({kAwayRight, kCentre}, 5);
    ASSERT_TRUE(joystick::isJoyStickTouched);
    const Vec3 at = body->position();

    // It lifts: index 1 names no touch now. The stick lets go without the log line.
    hold({kAwayRight}, 1);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(knob->localPosition(), kRest);
    EXPECT_TRUE(bodyClips->isPlaying("idle"));
    EXPECT_EQ(logged("JoystickTouch"), 0);
    EXPECT_EQ(body->position(), at);

    // The remaining finger is not on the knob: nothing moves until a finger lands on it again.
    steps(10);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(body->position(), at);
    hold({kAwayRight, kCentre}, 1);
    EXPECT_TRUE(joystick::isJoyStickTouched);
}

TEST_F(CaptureAndReleaseTest, AFirstTouchAtTheRightEdgeLetsTheStickGoAtEveryStepWithoutMoving) {
    start();
    hold({{1280.0f, 300.0f}, kRightOnKnob}, 10);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(body->position(), Vec3(0.0f));
    EXPECT_EQ(body->rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(knob->localPosition(), kRest);
    EXPECT_EQ(logged("JoystickTouch"), 0);
}

TEST_F(CaptureAndReleaseTest, EachReleaseWithTheFlagClearPlaysTheNextIdleEntry) {
    start();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        hold({kCentre}, 2);
        liftAll();
        seen.push_back(stick->animIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(logged("JoystickTouch"), 4);

    // A release while a special move plays leaves the clip and the entry alone, but still logs.
    joystick::joyR = true;
    hold({kCentre}, 2);
    liftAll();
    EXPECT_EQ(stick->animIndex, 2);
    EXPECT_EQ(logged("JoystickTouch"), 5);
    EXPECT_TRUE(bodyClips->isPlaying("idle"));
}

}  // namespace
}  // namespace mc::test
