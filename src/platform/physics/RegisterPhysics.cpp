/*
 * Makes the physics components known by name to the global type registry and gives a stage its
 * `PhysicsSystem`. The registry is shared by the process while the system belongs to one stage, so
 * the two functions cover different lifetimes.
 */
#include "platform/physics/RegisterPhysics.h"

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/core/Stage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"

namespace mc {

void registerPhysicsComponents() {
    auto& r = TypeRegistry::global();
    // The string is spelled out apart from the class, so renaming a class in C++ leaves its
    // registered name as it was.
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<RigidBody>("RigidBody");
    r.add<CharacterMover>("CharacterMover");
    r.add<CharacterMotor>("CharacterMotor");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<VehicleController>("VehicleController");
}

void installPhysics(Stage& world) {
    // The lookup makes a second call do nothing, so a stage keeps the system it already has.
    if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace mc
