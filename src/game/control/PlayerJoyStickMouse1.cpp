/*
 * Connects the gun robot to the finger-or-mouse variant of the shared stick logic. A frame reads
 * the sprint key, then followFingerOrMouse places the knob through moveJoyStick and moves the body
 * through moveHorseWithRotation. The held flag is static, so a press on one instance is seen by
 * the others.
 */
#include "game/control/PlayerJoyStickMouse1.h"

#include "game/control/StickClips.h"

namespace mc::game {

namespace {
constexpr float kBackwardLine = 0.163301f;
}

void PlayerJoyStickMouse1::describe(ClassBuilder<PlayerJoyStickMouse1>& c) {
    c.field("gun", &PlayerJoyStickMouse1::gun)
        .field("emptygamobj", &PlayerJoyStickMouse1::emptygamobj)
        .field("player", &PlayerJoyStickMouse1::player)
        .field("panthar", &PlayerJoyStickMouse1::panthar)
        .field("isrunning", &PlayerJoyStickMouse1::isrunning);
    describeStick(c);
    c.method("runactive", &PlayerJoyStickMouse1::runactive)
        .method("runUpactive", &PlayerJoyStickMouse1::runUpactive);
}

void PlayerJoyStickMouse1::onStart() {
    takeKnob(need(player));
    gunstartposition = need(gun).localPosition();
    // Overrides a sprint value stored with the scene.
    isrunning = false;
}

void PlayerJoyStickMouse1::onUpdate() {
    // Read before the stick, so a sprint key pressed this frame already counts in this frame's
    // speed rules.
    sprintKey(isrunning);
    followFingerOrMouse(isJoyStickTouched);
}

Vec3 PlayerJoyStickMouse1::moveJoyStick() {
    const Vec3 knob = followPointer(kBackwardLine);
    // Takes the flag by reference: a nearly centred or low knob also ends the sprint.
    fingerSpeedRules(isrunning);
    return knob;
}

void PlayerJoyStickMouse1::moveHorseWithRotation() { turnAndWalk(need(player), 40.0f * speed); }

void PlayerJoyStickMouse1::runIdleAnim() { stickclips::gunIdle(gun, gunstartposition, panthar); }

// The finger rules pass only 0 and 2, so here the gun's walking pose belongs to the slow backward
// motion.
void PlayerJoyStickMouse1::runWalkAnim(int animIndexX) {
    if (animIndexX == 2)
        stickclips::robotRun(panthar, isrunning);
    else
        stickclips::gunWalk(gun, emptygamobj, panthar);
}

void PlayerJoyStickMouse1::runactive() { isrunning = true; }

void PlayerJoyStickMouse1::runUpactive() { isrunning = false; }

}  // namespace mc::game
