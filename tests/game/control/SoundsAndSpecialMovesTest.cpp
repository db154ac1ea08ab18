// Every frame the joystick switches the running sound, the sprint sound and the wings; while a
// special move plays (`joyR`) it keeps steering and moving the body but changes no clip and
// silences its sounds.
#include "JoystickFixture.h"

namespace mc::test {
namespace {

using game::joystick;
using game::MainmenuScript;

class SoundsAndSpecialMovesTest : public JoystickFixture {};

const Vec2 kUpRight = JoystickFixture::fromCentre({45.0f, 45.0f});

TEST_F(SoundsAndSpecialMovesTest, HoldingTheStickRunsTheSoundAndFlapsTheWingsAndFreeingItStopsThem) {
    start();
    EXPECT_FALSE(runningSound->activeSelf());
    EXPECT_FALSE(wings->enabled());
    EXPECT_FALSE(sprintAudio->enabled());

    hold({kUpRight}, 5);
    EXPECT_TRUE(runningSound->activeSelf());
    EXPECT_TRUE(wings->enabled());
    EXPECT_EQ(wings->speed("wingswalk"), 3.0f);
    EXPECT_TRUE(sprintAudio->enabled());
    EXPECT_FALSE(sprintEffect->activeSelf());  // no sprint: the sprint sound has nothing to play on

    liftAll();
    EXPECT_FALSE(runningSound->activeSelf());
    EXPECT_FALSE(wings->enabled());
    EXPECT_FALSE(sprintAudio->enabled());
}

TEST_F(SoundsAndSpecialMovesTest, InAnotherFormTheWingsAreLeftAlone) {
    MainmenuScript::MorvikINT = 1;
    wings->setEnabled(true);
    start();
    EXPECT_TRUE(wings->enabled());
    hold({kUpRight}, 5);
    EXPECT_EQ(wings->speed("wingswalk"), 1.0f);
    liftAll();
    EXPECT_TRUE(wings->enabled());
    EXPECT_FALSE(runningSound->activeSelf());
}

TEST_F(SoundsAndSpecialMovesTest, ARequestedSprintKeepsTheRunningSoundOff) {
    start();
    press("run");
    hold({kCentre}, 5);  // the dead zone: the sprint is only requested
    EXPECT_FALSE(runningSound->activeSelf());
    EXPECT_TRUE(wings->enabled());
}

TEST_F(SoundsAndSpecialMovesTest, WithASpecialMoveTheBodyStillTurnsAndMovesButClipsAndSoundsStop) {
    start();
    // A running sprint first, with its sound.
    press("run");
    hold({kUpRight}, 5);
    ASSERT_TRUE(sprintEffect->activeSelf());
    ASSERT_TRUE(sprintAudio->isActiveAndEnabled());
    ASSERT_TRUE(bodyClips->isPlaying("run"));
    ASSERT_TRUE(runningSound->activeSelf() == false);
    press("run");  // sprint off: the walk clip would come next
    runningSound->setActive(true);

    // A roar starts: the director raises the flag and plays its own clip.
    joystick::joyR = true;
    bodyClips->play("Attack01");
    const Vec3 from = body->position();
    const float turnedFrom = yaw();
    hold({kUpRight}, 20);
    EXPECT_GT(body->position().z - from.z, 0.0f);
    EXPECT_GT(yaw() - turnedFrom, 0.0f);
    // Walking speed along a gentle arc: the chord is a little shorter than 20 steps.
    EXPECT_NEAR(glm::length(body->position() - from), 20.0f * kWalkStep, 5e-3f);
    EXPECT_TRUE(bodyClips->isPlaying("Attack01"));
    EXPECT_FALSE(runningSound->activeSelf());
    EXPECT_FALSE(wings->enabled());
    EXPECT_FALSE(sprintAudio->enabled());

    // The sprint sound stays silent even with the sprint running again under the flag.
    press("run");
    hold({kUpRight}, 5);
    EXPECT_TRUE(sprintEffect->activeSelf());
    EXPECT_FALSE(sprintAudio->isPlaying());
    EXPECT_TRUE(bodyClips->isPlaying("Attack01"));

    // The release changes no clip either.
    liftAll();
    EXPECT_TRUE(bodyClips->isPlaying("Attack01"));

    // The flag clears: the next hold picks its clip again and the sounds come back.
    joystick::joyR = false;
    hold({kUpRight}, 2);
    EXPECT_TRUE(bodyClips->isPlaying("run"));
    EXPECT_TRUE(sprintAudio->isActiveAndEnabled());
    EXPECT_TRUE(wings->enabled());
}

}  // namespace
}  // namespace mc::test
