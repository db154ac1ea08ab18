#include "game/weapons/MisselScript.h"

#include "game/state/Vocabulary.h"
#include "platform/core/Clock.h"
#include "platform/world/World.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

namespace {
/// How long the explosion shows, seconds of game clock.
constexpr float kExplosionTime = 3.3f;
}  // namespace

void MisselScript::describe(ClassBuilder<MisselScript>& c) {
    c.field("speed", &MisselScript::speed)
        .field("explosion", &MisselScript::explosion)
        .field("missleparticle", &MisselScript::missleparticle);
    c.sequence("disable", &MisselScript::disable);
}

void MisselScript::onUpdate() {
    if (!stop) object().translate(kForward * (speed * clock().deltaTime()), Space::Self);
}

void MisselScript::onCollisionBegin(const Collision& collision) {
    stop = true;
    // A stopped missile stays where it hit: the contact and later blasts must not carry it off.
    if (auto* body = object().get<RigidBody>()) body->setKinematic(true);
    need(missleparticle).setActive(false);
    if (need(collision.object).tag() == tags::enemy) return;
    need(explosion).setActive(true);
    startSequence("disable");
}

Task MisselScript::disable() {
    part<MeshRenderer>(object()).setEnabled(false);
    co_await Wait{kExplosionTime};
    need(explosion).setActive(false);
    object().setActive(false);
    stopSequences("disable");
}

}  // namespace mc::game
