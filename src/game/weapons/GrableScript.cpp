/*
 * Two static signals are shared by all grabbable objects: `GRABB` is lowered by `throwNow`, and
 * `THORRROWW` is raised by `throww`. The trigger callbacks keep `hasPlayer` and the button up to
 * date, `onUpdate` turns the flags into a grab and a throw, and the grab starts both timed
 * sequences.
 */
#include "game/weapons/GrableScript.h"

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

namespace {
/// From the grab to the throw signal, and from the grab to the removal, seconds of game clock.
constexpr float kThrowDelay = 0.15f;
constexpr float kRemoveDelay = 5.0f;
}  // namespace

void GrableScript::describe(ClassBuilder<GrableScript>& c) {
    c.field("playerCam", &GrableScript::playerCam)
        .field("throwForce", &GrableScript::throwForce)
        .field("robotanim", &GrableScript::robotanim)
        .field("ButtonofGrab", &GrableScript::ButtonofGrab)
        .field("soundToPlay", &GrableScript::soundToPlay);
    c.method("RandomAudio", &GrableScript::RandomAudio);
    c.sequence("throww", &GrableScript::throww).sequence("throwwDstroy", &GrableScript::throwwDstroy);
}

void GrableScript::onStart() { audio = object().get<AudioSource>(); }

void GrableScript::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    need(ButtonofGrab).setActive(true);
    hasPlayer = true;
}

void GrableScript::onTriggerEnd(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    need(ButtonofGrab).setActive(false);
    hasPlayer = false;
}

void GrableScript::onUpdate() {
    // The grab comes before the throw, so with `THORRROWW` already up an object is attached and
    // thrown in the same update. Until `throwNow` lowers `GRABB`, the grab repeats on each update
    // while the player is in reach.
    if (hasPlayer && GRABB) grab();
    if (beingCarried && THORRROWW) throwNow();
}

void GrableScript::grab() {
    need(robotanim).play(clips::grabthrow);
    part<RigidBody>(object()).setKinematic(true);
    object().setParent(&need(playerCam));
    // Set after the parent, because the zero is meant relative to the hold point.
    object().setLocalPosition(Vec3(0.0f));
    beingCarried = true;
    startSequence("throww");
    startSequence("throwwDstroy");
}

void GrableScript::throwNow() {
    GRABB = false;
    RigidBody& body = part<RigidBody>(object());
    // A kinematic body does not respond to forces, so this has to come before `addForce`.
    body.setKinematic(false);
    object().setParent(nullptr);
    beingCarried = false;
    body.addForce(throwForce * need(playerCam).forward(), ForceMode::Force);
    RandomAudio();
}

Task GrableScript::throww() {
    co_await Wait{kThrowDelay};
    THORRROWW = true;
    stopSequences("throww");
}

Task GrableScript::throwwDstroy() {
    co_await Wait{kRemoveDelay};
    world().destroy(object());
    stopSequences("throwwDstroy");
}

void GrableScript::RandomAudio() {
    AudioSource& source = need(audio);
    // A sound still playing is left to finish, with its clip unchanged.
    if (source.isPlaying()) return;
    source.clip = need(soundToPlay, world().random().range(0, static_cast<int>(soundToPlay.size())));
    source.play();
}

}  // namespace mc::game
