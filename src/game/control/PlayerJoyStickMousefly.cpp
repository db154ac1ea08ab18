/*
 * Connects the flying body and its wings to the finger-or-mouse variant of the shared stick logic.
 * The base calls back moveJoyStick for the knob and speed, moveHorseWithRotation for the motion,
 * and the two animation methods for the wings. Its static held flag is separate from the one in
 * PlayerJoyStickMouse1.
 */
#include "game/control/PlayerJoyStickMousefly.h"

#include "game/control/StickClips.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game {

namespace {
constexpr float kBackwardLine = 0.163301f;
}

void PlayerJoyStickMousefly::describe(ClassBuilder<PlayerJoyStickMousefly>& c) {
    c.field("player", &PlayerJoyStickMousefly::player)
        .field("horsewings", &PlayerJoyStickMousefly::horsewings)
        .field("isrunning", &PlayerJoyStickMousefly::isrunning);
    describeStick(c);
    c.method("runactive", &PlayerJoyStickMousefly::runactive)
        .method("runUpactive", &PlayerJoyStickMousefly::runUpactive);
}

void PlayerJoyStickMousefly::onStart() {
    takeKnob(need(player));
    // Enables the wings' clip player from the start, before a stick event would do so.
    part<ClipPlayer>(horsewings).setEnabled(true);
    isrunning = false;
}

void PlayerJoyStickMousefly::onUpdate() {
    sprintKey(isrunning);
    followFingerOrMouse(isJoyStickTouched);
}

Vec3 PlayerJoyStickMousefly::moveJoyStick() {
    const Vec3 knob = followPointer(kBackwardLine);
    // Must follow followPointer, whose distance and backward flag it reads; it may clear the
    // sprint.
    fingerSpeedRules(isrunning);
    return knob;
}

// At sprint speed 3, a sideways deflection of 0.1 turns the body 12 degrees in one call.
void PlayerJoyStickMousefly::moveHorseWithRotation() { turnAndWalk(need(player), 40.0f * speed); }

void PlayerJoyStickMousefly::runIdleAnim() { stickclips::wingsIdle(horsewings); }

void PlayerJoyStickMousefly::runWalkAnim(int animIndexX) {
    if (animIndexX == 2)
        stickclips::wingsRun(horsewings, isrunning);
    else
        stickclips::wingsWalk(horsewings);
}

void PlayerJoyStickMousefly::runactive() { isrunning = true; }

void PlayerJoyStickMousefly::runUpactive() { isrunning = false; }

}  // namespace mc::game
