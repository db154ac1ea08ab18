/*
 * Supplies the robot's parts to the shared stick logic. Each frame onUpdate passes the held flag
 * to followTouchInList, which calls back moveJoyStick and then moveHorseWithRotation; the speed
 * rules call runWalkAnim, and letting go calls runIdleAnim. onStart has to run first, since it
 * records the rest positions.
 */
#include "game/control/PlayerJoyStick.h"

#include "game/control/StickClips.h"

namespace mc::game {

namespace {
constexpr float kBackwardLine = 0.163301f;
}

void PlayerJoyStick::describe(ClassBuilder<PlayerJoyStick>& c) {
    c.field("gun", &PlayerJoyStick::gun)
        .field("emptygamobj", &PlayerJoyStick::emptygamobj)
        .field("player", &PlayerJoyStick::player)
        .field("panthar", &PlayerJoyStick::panthar)
        .field("isJoyStickTouched", &PlayerJoyStick::isJoyStickTouched)
        .field("isrunning", &PlayerJoyStick::isrunning);
    describeStick(c);
    c.method("runactive", &PlayerJoyStick::runactive)
        .method("runUpactive", &PlayerJoyStick::runUpactive)
        .method("runFalseCheck", &PlayerJoyStick::runFalseCheck);
}

void PlayerJoyStick::onStart() {
    // Read before a walking pose moves the gun, because the idle pose puts it back here.
    gunstartposition = need(gun).localPosition();
    takeKnob(need(player));
}

void PlayerJoyStick::onUpdate() { followTouchInList(isJoyStickTouched); }

Vec3 PlayerJoyStick::moveJoyStick() {
    // Goes first: it computes the deflection and the backward flag that the speed rules read.
    const Vec3 knob = followPointer(kBackwardLine);
    listSpeedRules(isrunning);
    return knob;
}

void PlayerJoyStick::moveHorseWithRotation() { turnAndWalk(need(player), 35.0f * speed); }

void PlayerJoyStick::runIdleAnim() { stickclips::gunIdle(gun, gunstartposition, panthar); }

void PlayerJoyStick::runWalkAnim(int animIndexX) {
    if (animIndexX == 2)
        stickclips::robotRun(panthar, isrunning);
    else
        stickclips::gunWalk(gun, emptygamobj, panthar);
}

void PlayerJoyStick::runactive(Object*) { isrunning = true; }

void PlayerJoyStick::runUpactive(Object*) { isrunning = false; }

void PlayerJoyStick::runFalseCheck() { isrunning = false; }

}  // namespace mc::game
