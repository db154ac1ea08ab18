#pragma once
// Point-emitter particle systems moved in world space, whose particles die when they touch a
// collider and report the hit. Deterministic: each system draws from its own seeded generator.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace mc {

class PhysicsWorld;

/// A handle to a particle system of one simulation; reads as invalid once it is destroyed.
struct ParticleSystemId {
    std::uint32_t index = 0;       ///< slot in the simulation
    std::uint32_t generation = 0;  ///< 0 never names a system
    /// True for a handle that was never given out.
    bool isNull() const { return generation == 0; }
    friend bool operator==(const ParticleSystemId&, const ParticleSystemId&) = default;
};

/// Everything a particle system is made from.
struct ParticleSystemSettings {
    glm::vec3 position{0.0f};                    ///< emitter, world position
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< emitter; particles leave along its +Z
    float duration = 5.0f;          ///< seconds of one emission cycle
    bool looping = true;            ///< start a new cycle when one ends
    float emissionRate = 10.0f;     ///< particles per second while emitting
    int burstCount = 0;             ///< particles emitted at once when each cycle starts
    float lifetime = 5.0f;          ///< seconds a particle lives
    float startSpeed = 5.0f;        ///< world units per second
    float spreadAngle = 25.0f;      ///< degrees between +Z and the widest direction of the cone
    float gravityModifier = 0.0f;   ///< multiple of the world's gravity
    int maxParticles = 1000;        ///< no emission beyond this many alive
    bool collision = false;         ///< particles die on touching a collider and report it
    std::uint32_t collisionMask = kAllLayers;  ///< layers particles collide with
    float collisionRadius = 0.0f;   ///< particle radius for collisions; 0 tests a ray
    bool playOnCreate = false;      ///< start playing at once
    std::uint32_t seed = 1;         ///< of the system's random generator
    std::uint64_t user = 0;         ///< the owner's value, handed back in hits
};

/// One live particle.
struct Particle {
    glm::vec3 position{0.0f};  ///< world position
    glm::vec3 velocity{0.0f};  ///< world units per second
    float age = 0.0f;          ///< seconds since emission
};

/// A particle that touched a collider (and died of it).
struct ParticleHit {
    ParticleSystemId system;       ///< the system it came from
    std::uint64_t systemUser = 0;  ///< that system's user value
    BodyOrMover collider;          ///< what it touched
    std::uint64_t colliderUser = 0;///< that collider's user value
    glm::vec3 point{0.0f};         ///< world point of contact
    glm::vec3 normal{0.0f};        ///< surface normal there, facing the particle
    glm::vec3 velocity{0.0f};      ///< the particle's velocity when it hit
};

/// Every particle system of one scene.
class ParticleSimulation {
public:
    /// Adds a system (stopped unless `playOnCreate`).
    ParticleSystemId createSystem(const ParticleSystemSettings& settings);
    /// Removes a system and its particles at once.
    void destroySystem(ParticleSystemId id);
    /// True while `id` names a system of this simulation.
    bool isValid(ParticleSystemId id) const;
    /// Places the emitter; live particles stay where they are.
    void setPose(ParticleSystemId id, glm::vec3 position, glm::quat rotation);
    /// Starts a new cycle unless already playing.
    void play(ParticleSystemId id);
    /// Stops emitting; live particles go on unless `clear` removes them.
    void stop(ParticleSystemId id, bool clear = false);
    /// True from `play` until `stop`, or for a non-looping system until its duration is over
    /// and its last particle has died.
    bool isPlaying(ParticleSystemId id) const;
    /// The live particles of a system, for drawing; valid until the next change.
    const std::vector<Particle>& particles(ParticleSystemId id) const;
    /// The settings a system was made from (with its current pose).
    const ParticleSystemSettings& settings(ParticleSystemId id) const;
    /// Replaces a system's settings; its particles, cycle and random generator go on.
    void setSettings(ParticleSystemId id, const ParticleSystemSettings& settings);

    /// Advances every system by `dt` seconds: emission, motion and collisions against `world`.
    void step(float dt, const PhysicsWorld& world);
    /// The hits of the last step, valid until the next one.
    const std::vector<ParticleHit>& hits() const { return hits_; }

private:
    struct System {
        ParticleSystemSettings settings;
        std::mt19937 random;
        std::vector<Particle> particles;
        float time = 0.0f;        ///< seconds into the current cycle
        float owed = 0.0f;        ///< fraction of a particle carried to the next step
        bool playing = false;
        bool emitting = false;
        bool burstDue = false;
    };

    System* find(ParticleSystemId id);
    const System* find(ParticleSystemId id) const;
    System& need(ParticleSystemId id);
    const System& need(ParticleSystemId id) const;
    void emit(System& system, int count);
    void advance(ParticleSystemId id, System& system, float dt, const PhysicsWorld& world);
    static float uniform(std::mt19937& random);

    std::vector<System> systems_;               ///< by slot
    std::vector<std::uint32_t> generations_;    ///< by slot, kept after destruction
    std::vector<bool> used_;                    ///< by slot
    std::vector<std::uint32_t> free_;
    std::vector<ParticleHit> hits_;
};

}  // namespace mc
