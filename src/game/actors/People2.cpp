#include "game/actors/People2.h"

#include "game/actors/EnemyGun.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/People.h"
#include "game/frontend/LookAtt.h"
#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// Shots that kill a civilian.
constexpr int kDeadlyShots = 10;
/// From the start of dying to the removal, seconds of game clock.
constexpr float kRemoval = 2.7f;
}  // namespace

void People2::describe(ClassBuilder<People2>& c) { c.sequence("Del", &People2::Del); }

void People2::onStart() { counter = 0; }

void People2::onUpdate() {
    // Repeated every frame while the count stays at ten; only the first start of `Del` counts.
    if (counter == kDeadlyShots) die();
}

void People2::onTriggerBegin(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == tags::Fire) {
        ++counter;
        if (!abc) turnHostile();
    }
    if (tag == tags::car && !abc) die();
}

void People2::onParticleHit(Object&) {
    if (!abc) die();
}

void People2::turnHostile() {
    Object& self = object();
    part<LookAtt>(self).setEnabled(true);
    part<People>(self).setEnabled(false);
    part<NewShoot1>(self).setEnabled(true);
    part<ClipPlayer>(self).play(clips::shoott);
}

void People2::die() {
    abc = true;
    Object& self = object();
    part<ClipPlayer>(self).play(clips::die);
    part<LookAtt>(self).setEnabled(false);
    part<People>(self).setEnabled(false);
    part<NewShoot1>(self).setEnabled(false);
    part<RigidBody>(self).setKinematic(true);
    if (!delWaiting_) startSequence("Del");
}

Task People2::Del() {
    const WaitingFlag waiting(delWaiting_);
    co_await Wait{kRemoval};
    counter = 0;
    world().destroy(object());
}

}  // namespace mc::game
