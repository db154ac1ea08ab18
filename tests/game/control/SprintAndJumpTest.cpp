// The sprint button toggles a sprint that runs once the knob reaches the sprint row; the jump
// button plays the jump clip and lifts the body a unit over its capsule for the clip's length: the
// capsule's centre goes down in the body as the body goes up, so the capsule stays on the street.
#include "JoystickFixture.h"

namespace mc::test {
namespace {

using game::joystick;

/// The capsule's centre during a jump: a unit below its resting (0, 1, 0).
const Vec3 kJumpCentre{0.0f, 0.0f, 0.0f};

class SprintAndJumpTest : public JoystickFixture {
  protected:
    void expectSprintOff() {
        EXPECT_FALSE(stick->isrunning);
        EXPECT_FALSE(stick->abc);
        EXPECT_FALSE(sprintEffect->activeSelf());
        EXPECT_FALSE(joystick::BlurEffectON);
    }
    void expectRequested() {
        EXPECT_TRUE(stick->isrunning);
        EXPECT_TRUE(stick->abc);
        EXPECT_FALSE(sprintEffect->activeSelf());
        EXPECT_FALSE(joystick::BlurEffectON);
    }
    void expectRunning() {
        EXPECT_TRUE(stick->isrunning);
        EXPECT_TRUE(stick->abc);
        EXPECT_TRUE(sprintEffect->activeSelf());
        EXPECT_TRUE(joystick::BlurEffectON);
    }
    /// Forward along the body's heading over `n` steps of holding `finger`.
    float advance(Vec2 finger, int n) {
        const Vec3 from = body->position();
        hold({finger}, n);
        return glm::dot(body->position() - from, body->forward());
    }
};

const Vec2 kUp{192.0f, 400.0f};    // full deflection straight up
const Vec2 kBand{192.0f, 205.0f};  // 0.035 up: the band that keeps factor and clip

TEST_F(SprintAndJumpTest, RunBeforeTheSprintRowKeepsItRequestedOnlyAPressWhileRunningEndsIt) {
    start();
    expectSprintOff();
    press("run");
    expectRequested();
    press("run");  // the effect is not active yet: no toggle
    expectRequested();

    bodyClips->setSpeed("run", 0.5f);
    hold({kCentre}, 5);  // the dead zone does not start it
    expectRequested();
    EXPECT_NEAR(advance(kUp, 1), 3.0f * kWalkStep, 1e-5f);
    expectRunning();
    EXPECT_TRUE(bodyClips->isPlaying("run"));
    EXPECT_EQ(bodyClips->speed("run"), 1.0f);
    EXPECT_NEAR(advance(kUp, 50), 4.5f, 1e-3f);

    press("run");
    expectSprintOff();
    EXPECT_NEAR(advance(kUp, 50), 1.5f, 1e-3f);
    EXPECT_TRUE(bodyClips->isPlaying("walk"));
}

TEST_F(SprintAndJumpTest, RunupEndsARequestedSprint) {
    start();
    press("run");
    press("runup");
    expectSprintOff();
    grab(kUp);
    EXPECT_NEAR(advance(kUp, 50), 1.5f, 1e-3f);
    expectSprintOff();
}

TEST_F(SprintAndJumpTest, ARunningSprintSurvivesAReleaseSilentAndResumesOnTheNextHold) {
    start();
    press("run");
    grab(kUp);
    hold({kUp}, 5);
    expectRunning();
    ASSERT_TRUE(sprintAudio->isActiveAndEnabled());

    liftAll();
    expectRunning();
    EXPECT_FALSE(sprintAudio->enabled());
    EXPECT_FALSE(sprintAudio->isPlaying());

    // Back in the dead zone the effect stays on while the body walks backward.
    hold({kCentre}, 1);
    EXPECT_NEAR(advance(kCentre, 10), -0.5f * 10.0f * kWalkStep, 1e-4f);
    expectRunning();
    EXPECT_TRUE(sprintAudio->isActiveAndEnabled());
    EXPECT_NEAR(advance(kUp, 10), 3.0f * 10.0f * kWalkStep, 1e-4f);
    EXPECT_TRUE(bodyClips->isPlaying("run"));
}

TEST_F(SprintAndJumpTest, AnEffectUnderAnInactiveParentDoesNotCountAsRunning) {
    Object& holder = world().createObject("Effects");
    sprintEffect->setParent(&holder);
    holder.setActive(false);
    start();
    press("run");
    grab(kUp);
    hold({kUp}, 3);
    ASSERT_TRUE(sprintEffect->activeSelf());
    EXPECT_FALSE(sprintEffect->activeInHierarchy());
    press("run");
    EXPECT_TRUE(stick->isrunning);
}

TEST_F(SprintAndJumpTest, RepeatedJumpsRestartTheClipAndEachTimedSequenceBringsTheBodyDownAtItsOwnEnd) {
    start();
    ASSERT_EQ(mover->center, Vec3(0.0f, 1.0f, 0.0f));
    const float ground = body->position().y;
    press("JumpButtonClickListener");
    EXPECT_EQ(mover->center, kJumpCentre);
    EXPECT_FLOAT_EQ(body->position().y, ground + 1.0f);
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));
    gameSeconds(0.5, kQuarter);
    EXPECT_FLOAT_EQ(bodyClips->time(), 0.5f);

    press("JumpButtonClickListener");  // at 0.5 s: from the start again
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));
    EXPECT_EQ(bodyClips->time(), 0.0f);
    gameSeconds(0.25, kQuarter);
    EXPECT_EQ(mover->center, kJumpCentre);

    // At 1 s the first sequence brings the body down, though the second jump plays on.
    gameSeconds(0.5, kQuarter);
    EXPECT_EQ(mover->center, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));

    EXPECT_FLOAT_EQ(body->position().y, ground);
    press("JumpButtonClickListener");  // at 1.25 s
    EXPECT_EQ(mover->center, kJumpCentre);
    EXPECT_FLOAT_EQ(body->position().y, ground + 1.0f);
    // At 1.5 s the second sequence finds it down already, in the middle of the third jump.
    gameSeconds(0.5, kQuarter);
    EXPECT_EQ(mover->center, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));

    gameSeconds(0.75, kQuarter);
    EXPECT_EQ(mover->center, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(body->position().y, ground) << "a second lift never stacks on the first";
    EXPECT_FALSE(bodyClips->isPlaying("Jump"));
    EXPECT_EQ(played("Jump"), 3);
    EXPECT_EQ(tracedFor("clip_ended", "Lion"), 1);
}

TEST_F(SprintAndJumpTest, TheJumpFactorLastsWhileTheKnobStaysInTheBand) {
    start();
    EXPECT_NEAR(advance(kBand, 10), 10.0f * kWalkStep, 1e-4f);  // the starting factor 1
    press("JumpButtonClickListener");
    EXPECT_NEAR(advance(kBand, 10), 5.0f * 10.0f * kWalkStep, 1e-4f);
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));  // the band changes no clip
    EXPECT_NEAR(advance(kUp, 10), 10.0f * kWalkStep, 1e-4f);
    EXPECT_TRUE(bodyClips->isPlaying("walk"));
}

TEST_F(SprintAndJumpTest, ASpecialMoveDoesNotStopAJump) {
    start();
    joystick::joyR = true;
    press("JumpButtonClickListener");
    EXPECT_TRUE(bodyClips->isPlaying("Jump"));
    EXPECT_EQ(mover->center, kJumpCentre);
    gameSeconds(kJumpLength + 0.25, kQuarter);
    EXPECT_EQ(mover->center, Vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(SprintAndJumpTest, DisablingTheJoystickStopsItsSequenceAndTheBodyStaysLifted) {
    start();
    press("JumpButtonClickListener");
    gameSeconds(0.25, kQuarter);
    knob->setActive(false);
    gameSeconds(2.0, kQuarter);
    EXPECT_EQ(mover->center, kJumpCentre);
}

}  // namespace
}  // namespace mc::test
