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

void Collider::onDestroy() {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->release(*this);
}

}  // namespace mc
