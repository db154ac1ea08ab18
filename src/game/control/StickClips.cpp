/*
 * Stateless helpers that pose the gun and choose clips for the joystick classes. The gun helpers
 * set position, angles and body clip together, so switching pose leaves nothing over from the
 * other. The wing helpers share one clip and differ in its speed.
 */
#include "game/control/StickClips.h"

#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game::stickclips {

namespace {

// Euler degrees (x, y, z), applied about z, then x, then y.
constexpr Vec3 kGunIdleAngles{-249.865f, 124.259f, -28.151f};
constexpr Vec3 kGunWalkAngles{-226.618f, 71.30699f, -71.56598f};

// Enables the player on each use, so the wings play even if it was switched off meanwhile.
ClipPlayer& wingsOn(const Ref<Object>& horsewings) {
    ClipPlayer& wings = part<ClipPlayer>(horsewings);
    wings.setEnabled(true);
    return wings;
}

}  // namespace

void gunIdle(const Ref<Object>& gun, Vec3 start, const Ref<Object>& panthar) {
    Object& g = need(gun);
    g.setLocalPosition(start);
    g.setLocalEulerAngles(kGunIdleAngles);
    part<ClipPlayer>(panthar).play(clips::shootidle);
}

void gunWalk(const Ref<Object>& gun, const Ref<Object>& marker, const Ref<Object>& panthar) {
    Object& g = need(gun);
    // A local position is copied as it is, so the gun lands on the marker only if their parents'
    // spaces agree.
    g.setLocalPosition(need(marker).localPosition());
    g.setLocalEulerAngles(kGunWalkAngles);
    part<ClipPlayer>(panthar).play(clips::shootwalk);
}

// Without a sprint the clip already playing is left alone; the gun's pose is not touched either
// way.
void robotRun(const Ref<Object>& panthar, bool isrunning) {
    if (isrunning) part<ClipPlayer>(panthar).play(clips::run);
}

// Sets no speed, so after a sprint the wings go on flapping at 5.
void wingsIdle(const Ref<Object>& horsewings) { wingsOn(horsewings).play(clips::wingswalk); }

void wingsWalk(const Ref<Object>& horsewings) {
    ClipPlayer& wings = wingsOn(horsewings);
    wings.play(clips::wingswalk);
    wings.setSpeed(clips::wingswalk, 2.0f);
}

void wingsRun(const Ref<Object>& horsewings, bool isrunning) {
    // Returns before wingsOn, so the clip player is not even enabled without a sprint.
    if (!isrunning) return;
    ClipPlayer& wings = wingsOn(horsewings);
    wings.setSpeed(clips::wingswalk, 5.0f);
    wings.play(clips::wingswalk);
}

}  // namespace mc::game::stickclips
