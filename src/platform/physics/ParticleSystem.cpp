/*
 * Connects a scene object's emitter fields to a system in the particle simulation, reached through
 * the stage's physics system. Stopping and reading use the handle system_ only while key_ is
 * non-zero; otherwise stop does nothing and the queries answer false, zero or an empty list. The
 * enable and disable hooks update active_ before they call refresh. The stage may have no physics
 * system, so its result is checked before use.
 */
#include "platform/physics/ParticleSystem.h"

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/physics/PhysicsSystem.h"

namespace mc {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
    c.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("size", &ParticleSystem::size)
        .field("color", &ParticleSystem::color)
        .field("collision", &ParticleSystem::collision)
        .field("collisionMask", &ParticleSystem::collisionMask)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("seed", &ParticleSystem::seed);
}

void ParticleSystem::play() {
    PhysicsSystem* s = stage().system<PhysicsSystem>();
    if (!s || !active_) return;
    // The refresh comes first, so the handle passed to the simulation is the one system_ holds
    // after it.
    s->refresh(*this);
    s->particles().play(system_);
}

void ParticleSystem::stop(bool clear) {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>(); s && key_) s->particles().stop(system_, clear);
}

bool ParticleSystem::isPlaying() const {
    const PhysicsSystem* s = stage().system<PhysicsSystem>();
    return s && key_ && s->particles().isPlaying(system_);
}

void ParticleSystem::particles(std::vector<Vec3>& out) const {
    out.clear();
    const PhysicsSystem* s = stage().system<PhysicsSystem>();
    if (!s || !key_) return;
    const std::vector<Particle>& live = s->particles().particles(system_);
    out.reserve(live.size());
    for (const Particle& p : live) out.push_back(p.position);
}

std::size_t ParticleSystem::particleCount() const {
    const PhysicsSystem* s = stage().system<PhysicsSystem>();
    return s && key_ ? s->particles().particles(system_).size() : 0;
}

// collisionRadius and playOnCreate keep their defaults, so collisions test a ray and a system
// created from these settings starts out stopped until play is called. size and color are not
// passed on.
ParticleSystemSettings ParticleSystem::settings(std::uint64_t user) const {
    ParticleSystemSettings s;
    s.position = object().position();
    s.rotation = object().rotation();
    s.duration = duration;
    s.looping = looping;
    s.emissionRate = rate;
    s.burstCount = burst;
    s.lifetime = lifetime;
    s.startSpeed = speed;
    s.spreadAngle = spread;
    s.gravityModifier = gravity;
    s.maxParticles = maxParticles;
    s.collision = collision;
    // The default of -1 becomes 0xFFFFFFFF, with every layer bit set.
    s.collisionMask = static_cast<std::uint32_t>(collisionMask);
    s.seed = static_cast<std::uint32_t>(seed);
    s.user = user;
    return s;
}

ParticleSystem::~ParticleSystem() {
    // Goes through listedBy_ instead of the stage, so a component that is not listed does nothing
    // here.
    if (listedBy_) listedBy_->release(*this);
}

void ParticleSystem::onEnable() {
    // Set first, because play returns at once while active_ is false.
    active_ = true;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    active_ = false;
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

void ParticleSystem::onDestroy() {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->release(*this);
}

}  // namespace mc
