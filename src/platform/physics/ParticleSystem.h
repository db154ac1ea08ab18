#pragma once
// A particle emitter on a scene object, simulated in world space with the physics steps.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ParticleSimulation.h"

namespace mc {

class PhysicsSystem;

/// Emits particles from its object along the object's forward axis. With `collision` on, a
/// particle that touches a collider dies and the behaviours on that collider's object hear
/// `onParticleHit` with this system's object. Disabling stops it and clears its particles.
class ParticleSystem : public Component {
public:
    static void describe(ClassBuilder<ParticleSystem>& c);
    /// Leaves the physics system that lists it, even when it was never created.
    ~ParticleSystem() override;

    float duration = 5.0f;       ///< seconds of one emission cycle
    bool looping = true;         ///< a new cycle starts when one ends
    float rate = 10.0f;          ///< particles per second while emitting
    int burst = 0;               ///< particles emitted at once when each cycle starts
    float lifetime = 5.0f;       ///< seconds a particle lives
    float speed = 5.0f;          ///< start speed, world units per second
    float spread = 25.0f;        ///< degrees between the forward axis and the widest direction
    float gravity = 0.0f;        ///< multiple of the world's gravity
    int maxParticles = 1000;     ///< no emission beyond this many alive
    float size = 0.2f;           ///< diameter when drawn, world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< when drawn
    bool collision = false;      ///< particles die on touching a collider and report it
    int collisionMask = -1;      ///< bits of the layers particles collide with; -1: every layer
    bool playOnEnable = true;    ///< starts playing whenever it becomes enabled on an active object
    int seed = 1;                ///< of its random generator

    /// Starts a new cycle unless it plays already (only on an active object).
    void play();
    /// Stops emitting; live particles go on unless `clear`.
    void stop(bool clear = false);
    /// True from `play` until `stop`, or until a non-looping cycle and its last particle end.
    bool isPlaying() const;
    /// Replaces `out` with the world positions of the live particles, for drawing (its storage
    /// is kept, so a caller that keeps the vector allocates only when the count passes its room).
    void particles(std::vector<Vec3>& out) const;
    /// How many particles are alive.
    std::size_t particleCount() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    /// The simulation settings from the fields and the object's pose.
    ParticleSystemSettings settings(std::uint64_t user) const;

    ParticleSystemId system_;
    std::uint64_t key_ = 0;
    bool active_ = false;          ///< enabled on an active object, as its hooks last heard
    PhysicsSystem* listedBy_ = nullptr;  ///< the system that lists it (null: not listed)
    std::size_t listIndex_ = 0;
};

}  // namespace mc
