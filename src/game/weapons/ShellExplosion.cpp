/*
 * Ends a shell on trigger contact. The handler pushes nearby rigid bodies, frees the particle
 * effect and destroys the shell, in that order, because the first two steps still use the shell's
 * position and its effect. An object tagged tags::Cool is destroyed as well, after its sound has
 * been started.
 */
#include "game/weapons/ShellExplosion.h"

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

void ShellExplosion::describe(ClassBuilder<ShellExplosion>& c) {
    c.field("m_TankMask", &ShellExplosion::m_TankMask)
        .field("m_ExplosionRadius", &ShellExplosion::m_ExplosionRadius)
        .field("m_ExplosionForce", &ShellExplosion::m_ExplosionForce)
        .field("m_ExplosionParticles", &ShellExplosion::m_ExplosionParticles)
        .field("m_ShootingAudio", &ShellExplosion::m_ShootingAudio);
}

void ShellExplosion::onTriggerBegin(Collider& other) {
    blast();
    releaseParticles();
    world().destroy(object());
    if (other.object().tag() == tags::Cool) {
        need(m_ShootingAudio).play();
        world().destroy(other.object());
    }
}

void ShellExplosion::blast() {
    const Vec3 centre = object().position();
    auto* physics = world().system<PhysicsSystem>();
    if (!physics) return;
    // The mask's default of -1 becomes 0xFFFFFFFF in the cast, so every layer bit is set unless a
    // scene narrows it.
    for (Collider* c : physics->overlapSphere(centre, m_ExplosionRadius, static_cast<std::uint32_t>(m_TankMask))) {
        if (auto* body = c->object().get<RigidBody>())
            body->addExplosionForce(m_ExplosionForce, centre, m_ExplosionRadius, 0.0f);
    }
}

void ShellExplosion::releaseParticles() {
    // The blast shows after the shell is gone: it leaves the shell where it is, plays, and is
    // removed after its own duration.
    ParticleSystem& particles = need(m_ExplosionParticles);
    Object& effect = particles.object();
    // Detaching has to come before the shell is destroyed: an effect still parented to the shell
    // could not outlive it.
    effect.setParent(nullptr);
    effect.setActive(true);
    particles.play();
    world().destroy(effect, particles.duration);
}

}  // namespace mc::game
