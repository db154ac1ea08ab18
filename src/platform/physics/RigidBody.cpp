/*
 * Forwards a body component's calls to the stage's `PhysicsSystem`, which reaches the simulated
 * body through `body_`. Enabling, disabling and `setKinematic` first change a flag here and then
 * ask the system to refresh. Velocity, force and awake calls need both a system and a non-zero
 * `key_`; without them reads give zero or false and writes are dropped.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Stage.h"
#include "platform/physics/PhysicsSystem.h"

namespace mc {

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
    c.field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("continuousCollision", &RigidBody::continuousCollision);
}

RigidBody::~RigidBody() {
    // Goes through `listedBy_` rather than the stage, so it does not depend on `onDestroy` having
    // run.
    if (listedBy_) listedBy_->forget(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // The flag is set before the refresh, which is handed only this component; without a system
    // the flag alone is kept.
    isKinematic = kinematic;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

Vec3 RigidBody::velocity() const {
    const PhysicsSystem* s = stage().system<PhysicsSystem>();
    return s && key_ ? s->physics().linearVelocity(body_) : Vec3(0.0f);
}

void RigidBody::setVelocity(Vec3 velocity) {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>(); s && key_) s->physics().setLinearVelocity(body_, velocity);
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>(); s && key_) s->physics().addForce(body_, force, mode);
}

void RigidBody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>(); s && key_)
        s->physics().addExplosionForce(body_, force, centre, radius, upwardsModifier, mode);
}

bool RigidBody::isAwake() const {
    const PhysicsSystem* s = stage().system<PhysicsSystem>();
    return s && key_ && s->physics().isAwake(body_);
}

void RigidBody::onEnable() {
    active_ = true;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

void RigidBody::onDisable() {
    active_ = false;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

void RigidBody::onDestroy() {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->release(*this);
}

}  // namespace mc
