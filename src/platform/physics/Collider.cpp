#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace mc {

RigidBody* Collider::attachedRigidBody() const { return object().get<RigidBody>(); }

void Collider::onEnable() {
    active_ = true;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

void Collider::onDisable() {
    active_ = false;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

Collider::~Collider() {
    // A component whose object never became active hears no onDestroy, yet may have been listed
    // (a rigid body switched by code): the listing ends with the component all the same.
    if (listedBy_) listedBy_->forget(*this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->release(*this);
}

}  // namespace mc
