#include "game/weapons/ParticlDetec.h"

#include "platform/world/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

namespace {
/// How far below the centre the push seems to come from, so that bodies also lift.
constexpr float kUpwardsModifier = 3.0f;
}  // namespace

void ParticlDetec::describe(ClassBuilder<ParticlDetec>& c) {
    c.field("radius", &ParticlDetec::radius).field("power", &ParticlDetec::power);
}

void ParticlDetec::onUpdate() {
    auto* physics = world().system<PhysicsSystem>();
    if (!physics) return;
    const Vec3 centre = object().position();
    for (Collider* c : physics->overlapSphere(centre, radius)) {
        if (auto* body = c->object().get<RigidBody>())
            body->addExplosionForce(power, centre, radius, kUpwardsModifier);
    }
}

}  // namespace mc::game
