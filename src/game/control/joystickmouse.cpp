/*
 * Turns a finger or mouse drag into steering, a walk and body clips for one driven body. onUpdate
 * hands the per-object held flag to the input routine of StickVariant, whose helpers do the knob
 * geometry and the motion. moveJoyStick picks the speed from the distance followPointer has just
 * stored, and turnAndWalk multiplies by it, so the knob must be updated before the body moves.
 */
#include "game/control/joystickmouse.h"

#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/world/World.h"
#include "platform/physics/CharacterMotor.h"

namespace mc::game {

namespace {
constexpr float kBackwardLine = 0.2f;
}

void joystickmouse::describe(ClassBuilder<joystickmouse>& c) {
    c.field("player", &joystickmouse::player)
        .field("player1", &joystickmouse::player1)
        .field("runingsound", &joystickmouse::runingsound)
        .field("isJoyStickTouched", &joystickmouse::isJoyStickTouched)
        .field("AnimationClipsIdle", &joystickmouse::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystickmouse::AnimationClipsWalk)
        .field("animIndex", &joystickmouse::animIndex);
    describeStick(c);
    c.method("JumpButtonClickListener", &joystickmouse::JumpButtonClickListener);
    c.sequence("OnJumpAnimEnd_coRoutine", &joystickmouse::OnJumpAnimEnd_coRoutine);
}

void joystickmouse::onStart() {
    // Replaces whatever the scene put in these two registered fields, so clip lists edited there
    // have no effect after the start.
    AnimationClipsIdle = {"idle", "idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "walk", "walk", "run"};
    takeKnob(need(player, a));
}

void joystickmouse::onUpdate() { followFingerOrMouse(isJoyStickTouched); }

void joystickmouse::onReleased(bool fingerEnded) {
    need(runingsound).setActive(false);
    if (fingerEnded) world().log("JoystickTouch");
}

Vec3 joystickmouse::moveJoyStick() {
    const Vec3 knob = followPointer(kBackwardLine);
    // At 0.035 above the line the body walks forward without starting the sound, at 0.045 the
    // sound starts, and at 0.02 the body backs off at half speed. followPointer has to run first
    // because it refreshes both tested values.
    if (distanceSpeed < 0.03f || isMovingBackWard) {
        speed = -0.5f;
    } else {
        speed = 1.0f;
        if (distanceSpeed >= 0.04f && distanceSpeed <= 0.07f) need(runingsound).setActive(true);
    }
    runWalkAnim(1);
    return knob;
}

void joystickmouse::moveHorseWithRotation() { turnAndWalk(need(player, a), 30.0f); }

void joystickmouse::runIdleAnim() {
    if (joyR) return;
    part<ClipPlayer>(player1).play(need(AnimationClipsIdle, animIndex));
    animIndex = animIndex + 1 > 3 ? 1 : animIndex + 1;
}

void joystickmouse::runWalkAnim(int animIndexX) {
    if (joyR || animIndexX != 1) return;
    part<ClipPlayer>(player1).play(need(AnimationClipsWalk, 1));
}

void joystickmouse::JumpButtonClickListener() {
    speed = 5.0f;
    ClipPlayer& clips = part<ClipPlayer>(player1);
    clips.stopAll();
    clips.play(clips::Jump);
    startSequence("OnJumpAnimEnd_coRoutine");
}

Task joystickmouse::OnJumpAnimEnd_coRoutine() {
    co_await Wait{part<ClipPlayer>(player1).length(clips::Jump)};
    part<CharacterMotor>(need(player, a)).inputJump = false;
    co_await NextFrame{};
}

}  // namespace mc::game
