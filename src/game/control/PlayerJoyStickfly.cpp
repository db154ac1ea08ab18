/*
 * Connects the flying body, wings and effect to the touch-list variant of the shared stick logic.
 * Each frame the effect is set first, then followTouchInList calls back the knob, motion and
 * animation methods. Sprint has two sources, a held button and a toggle, and both write isrunning,
 * which the speed rules read but do not clear.
 */
#include "game/control/PlayerJoyStickfly.h"

#include "game/control/StickClips.h"
#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game {

namespace {
constexpr float kBackwardLine = 0.163301f;
}

void PlayerJoyStickfly::describe(ClassBuilder<PlayerJoyStickfly>& c) {
    c.field("player", &PlayerJoyStickfly::player)
        .field("panthar", &PlayerJoyStickfly::panthar)
        .field("particle", &PlayerJoyStickfly::particle)
        .field("horsewings", &PlayerJoyStickfly::horsewings)
        .field("isJoyStickTouched", &PlayerJoyStickfly::isJoyStickTouched)
        .field("isrunning", &PlayerJoyStickfly::isrunning);
    describeStick(c);
    c.method("runactive", &PlayerJoyStickfly::runactive)
        .method("runUpactive", &PlayerJoyStickfly::runUpactive)
        .method("runFalseCheck", &PlayerJoyStickfly::runFalseCheck)
        .method("run", &PlayerJoyStickfly::run)
        .method("runup", &PlayerJoyStickfly::runup);
}

void PlayerJoyStickfly::onStart() {
    // Only the toggle's memory is reset; isrunning keeps the value the scene gave it.
    orao = false;
    part<ClipPlayer>(horsewings).setEnabled(true);
    takeKnob(need(player));
}

void PlayerJoyStickfly::onUpdate() {
    // The flag as the last frame left it: the effect lags the stick by a frame.
    need(particle).setActive(isJoyStickTouched);
    followTouchInList(isJoyStickTouched);
}

Vec3 PlayerJoyStickfly::moveJoyStick() {
    const Vec3 knob = followPointer(kBackwardLine);
    listSpeedRules(isrunning);
    return knob;
}

void PlayerJoyStickfly::moveHorseWithRotation() { turnAndWalk(need(player), 35.0f * speed); }

// Reached when the stick is released, so the body clip starts then and not during steering.
void PlayerJoyStickfly::runIdleAnim() {
    stickclips::wingsIdle(horsewings);
    part<ClipPlayer>(panthar).play(clips::run2);
}

// The walk indices 0 and 1 share the speed 2 flap; only a sprint reaches the speed 5 one.
void PlayerJoyStickfly::runWalkAnim(int animIndexX) {
    if (animIndexX == 2)
        stickclips::wingsRun(horsewings, isrunning);
    else
        stickclips::wingsWalk(horsewings);
}

void PlayerJoyStickfly::runactive() { isrunning = true; }

void PlayerJoyStickfly::runUpactive() { isrunning = false; }

void PlayerJoyStickfly::runFalseCheck() { isrunning = false; }

// The toggle follows its own memory, not isrunning. After run then runup, orao is still true, so
// the next run sets both to false and the one after that starts the sprint.
void PlayerJoyStickfly::run() {
    orao = !orao;
    isrunning = orao;
}

void PlayerJoyStickfly::runup() { isrunning = false; }

}  // namespace mc::game
