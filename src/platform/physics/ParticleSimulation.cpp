/*
 * Keeps particle systems in reusable slots and advances them step by step. A handle pairs a slot
 * with its generation, and both must match before a system is reached through it. A step empties
 * the shared hit list, then takes the used slots in ascending order: it emits first and afterwards
 * ages, moves and collides the particles, so fresh ones already travel in the step that made them.
 * A particle that hits something leaves its system and becomes an entry in the hit list.
 */
#include "platform/physics/ParticleSimulation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace mc {

namespace {
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kRayBack = 0.01f;  // world units
}  // namespace

ParticleSystemId ParticleSimulation::createSystem(const ParticleSystemSettings& settings) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(systems_.size());
        systems_.emplace_back();
        generations_.push_back(0);
        used_.push_back(false);
    }
    System& system = systems_[slot];
    system = System{};
    system.settings = settings;
    system.settings.rotation = glm::normalize(settings.rotation);
    system.random.seed(settings.seed);
    used_[slot] = true;
    // The generation rises before it goes into the handle, so a slot's first system gets 1 and
    // handles to its earlier systems stop matching.
    const ParticleSystemId id{slot, ++generations_[slot]};
    if (settings.playOnCreate) play(id);
    return id;
}

void ParticleSimulation::destroySystem(ParticleSystemId id) {
    assert(find(id));
    if (!find(id)) return;
    systems_[id.index] = System{};
    used_[id.index] = false;
    free_.push_back(id.index);
}

bool ParticleSimulation::isValid(ParticleSystemId id) const { return find(id) != nullptr; }

void ParticleSimulation::setPose(ParticleSystemId id, glm::vec3 position, glm::quat rotation) {
    System& system = need(id);
    system.settings.position = position;
    system.settings.rotation = glm::normalize(rotation);
}

void ParticleSimulation::play(ParticleSystemId id) {
    System& system = need(id);
    // A system that has finished emitting still counts as playing while its particles live, so a
    // restart in that time needs stop first.
    if (system.playing) return;
    system.playing = true;
    system.emitting = true;
    system.burstDue = true;
    system.time = 0.0f;
    system.owed = 0.0f;
}

void ParticleSimulation::stop(ParticleSystemId id, bool clear) {
    System& system = need(id);
    system.playing = false;
    system.emitting = false;
    system.burstDue = false;
    if (clear) system.particles.clear();
}

bool ParticleSimulation::isPlaying(ParticleSystemId id) const { return need(id).playing; }

const std::vector<Particle>& ParticleSimulation::particles(ParticleSystemId id) const { return need(id).particles; }

const ParticleSystemSettings& ParticleSimulation::settings(ParticleSystemId id) const { return need(id).settings; }

void ParticleSimulation::setSettings(ParticleSystemId id, const ParticleSystemSettings& settings) {
    System& system = need(id);
    system.settings = settings;
    system.settings.rotation = glm::normalize(settings.rotation);
}

void ParticleSimulation::step(float dt, const PhysicsWorld& world) {
    hits_.clear();
    // Written this way round so that a NaN step is refused too; the old hits are cleared even
    // then.
    if (!(dt > 0.0f)) return;
    for (std::uint32_t slot = 0; slot < systems_.size(); ++slot) {
        if (!used_[slot]) continue;
        advance(ParticleSystemId{slot, generations_[slot]}, systems_[slot], dt, world);
    }
}

void ParticleSimulation::advance(ParticleSystemId id, System& system, float dt, const PhysicsWorld& world) {
    const ParticleSystemSettings& s = system.settings;
    if (system.emitting) {
        if (system.burstDue) {
            emit(system, s.burstCount);
            system.burstDue = false;
        }
        const float duration = std::max(s.duration, 1e-3f);
        // A non-looping system emits only until the end of its cycle.
        const float emitTime = s.looping ? dt : std::min(dt, std::max(0.0f, duration - system.time));
        // With a rate of 10 and steps of 0.016 s, 0.16 is owed per step: six steps reach 0.96 and
        // emit nothing, the seventh reaches 1.12, emits one and keeps 0.12. Particles that emit
        // has no room for are not owed again.
        system.owed += std::max(0.0f, s.emissionRate) * emitTime;
        const int count = static_cast<int>(std::floor(system.owed));
        system.owed -= static_cast<float>(count);
        emit(system, count);
        system.time += dt;
        if (system.time >= duration) {
            if (s.looping) {
                // The overshoot carries into the next cycle: 5.1 s of a 5 s cycle becomes 0.1 s.
                // The new burst waits for the next step, and a step spanning several cycles yields
                // just one.
                system.time = std::fmod(system.time, duration);
                system.burstDue = true;
            } else {
                system.emitting = false;
            }
        }
    }

    const glm::vec3 gravity = world.gravity() * s.gravityModifier;
    // Survivors are packed to the front in their old order; kept never passes i, so no unread
    // particle is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < system.particles.size(); ++i) {
        Particle p = system.particles[i];
        p.age += dt;
        if (p.age >= s.lifetime) continue;
        p.velocity += gravity * dt;
        const glm::vec3 next = p.position + p.velocity * dt;
        // The comparison keeps a motionless particle from normalizing a zero vector below.
        if (s.collision && next != p.position) {
            // Start a little behind the particle: one that ended the last step right on a surface
            // would otherwise start inside it and pass.
            const glm::vec3 from = p.position - glm::normalize(next - p.position) * kRayBack;
            const std::optional<QueryHit> hit = world.sweepSphere(from, next, s.collisionRadius, s.collisionMask);
            if (hit) {
                hits_.push_back(ParticleHit{id, s.user, hit->collider, hit->user, hit->point, hit->normal, p.velocity});
                continue;
            }
        }
        p.position = next;
        system.particles[kept++] = p;
    }
    system.particles.resize(kept);

    if (system.playing && !system.emitting && system.particles.empty()) system.playing = false;
}

void ParticleSimulation::emit(System& system, int count) {
    const ParticleSystemSettings& s = system.settings;
    // setSettings can lower the limit below the live count; the room is then 0 and nothing is
    // emitted.
    const int room = std::max(0, s.maxParticles - static_cast<int>(system.particles.size()));
    count = std::min(count, room);
    const float cosSpread = std::cos(glm::radians(std::clamp(s.spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +Z.
        const float cosTheta = 1.0f - uniform(system.random) * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = kTwoPi * uniform(system.random);
        const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = s.position;
        p.velocity = s.rotation * local * s.startSpeed;
        system.particles.push_back(p);
    }
}

// Returns a value from 0 up to but not including 1: the shift leaves 0 to 16777215, which a float
// holds exactly.
float ParticleSimulation::uniform(std::mt19937& random) {
    // 24 random bits: the same number on every standard library, unlike the distributions.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

// Returns null for a null, stale or out-of-range handle. The pointer must not be kept across
// createSystem, which may move the systems in memory.
ParticleSimulation::System* ParticleSimulation::find(ParticleSystemId id) {
    if (id.generation == 0 || id.index >= systems_.size() || !used_[id.index]) return nullptr;
    return generations_[id.index] == id.generation ? &systems_[id.index] : nullptr;
}

const ParticleSimulation::System* ParticleSimulation::find(ParticleSystemId id) const {
    return const_cast<ParticleSimulation*>(this)->find(id);
}

ParticleSimulation::System& ParticleSimulation::need(ParticleSystemId id) {
    System* system = find(id);
    assert(system && "particle system handle is not valid");
    return *system;
}

const ParticleSimulation::System& ParticleSimulation::need(ParticleSystemId id) const {
    const System* system = find(id);
    assert(system && "particle system handle is not valid");
    return *system;
}

}  // namespace mc
