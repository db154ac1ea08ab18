#pragma once
// A body that moves under forces (or, kinematic, only where code puts its object).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsTypes.h"

namespace mc {

class Collider;
class PhysicsSystem;

/// Makes its object a moving body whose shapes are the object's solid colliders. A dynamic body
/// writes its pose back to the object after every physics step (code that moves the object
/// teleports it); a kinematic one follows the object and ignores forces.
class RigidBody : public Component {
public:
    static void describe(ClassBuilder<RigidBody>& c);
    /// Leaves the physics system that lists it, even when it was never created.
    ~RigidBody() override;

    float mass = 1.0f;            ///< kilograms, > 0
    bool isKinematic = false;     ///< moved only with its object; ignores forces and gravity
    bool useGravity = true;       ///< world gravity pulls it while dynamic
    bool freezeRotation = false;  ///< contacts and forces never turn it
    bool continuousCollision = false;  ///< a fast body sweeps each step so it does not pass solids

    /// Makes it kinematic or dynamic again at once.
    void setKinematic(bool kinematic);
    /// Velocity of its centre of mass, world units per second (zero while it has no body).
    Vec3 velocity() const;
    /// Sets the velocity of a dynamic body, world units per second.
    void setVelocity(Vec3 velocity);
    /// Adds a force to a dynamic body: `Force` and `Acceleration` act over the next physics step,
    /// `Impulse` and `VelocityChange` at once. Kinematic bodies ignore it.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Pushes a dynamic body away from `centre`: full `force` at the centre falling linearly to
    /// nothing at `radius`, along the line from `centre` lowered by `upwardsModifier` to its
    /// centre of mass.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// True while the body simulates (not resting asleep).
    bool isAwake() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    BodyId body_;
    std::uint64_t key_ = 0;
    std::vector<Collider*> parts_;  ///< its colliders (movers aside), on its object and below, as last gathered
    Vec3 syncedPosition_{0.0f};  ///< the object's world pose after the body last placed or read it
    Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<ShapeSettings> syncedShapes_;
    std::uint32_t syncedLayer_ = 0;
    std::uint32_t syncedMask_ = kAllLayers;
    std::uint64_t syncedGroup_ = 0;  ///< the group its body was made with
    Vec3 safePosition_{0.0f};        ///< where it goes back to when it falls below the world
    Quat safeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool active_ = false;          ///< enabled on an active object, as its hooks last heard
    PhysicsSystem* listedBy_ = nullptr;  ///< the system that lists it (null: not listed)
    std::size_t listIndex_ = 0;
};

}  // namespace mc
