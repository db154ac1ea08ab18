#pragma once
// One scene's rigid-body physics: bodies made of boxes, spheres and capsules, capsule character
// movers, the contact events of each step and the queries the game needs. The caller owns the
// fixed step and calls `step` once per fixed step. Same calls in the same order give the same
// results, bit for bit. A world is never reset: a new scene builds a new world.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SlotPool.h"

class btBroadphaseInterface;
class btCollisionObject;
class btRigidBody;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace mc {

namespace phys {
struct BodyRecord;
struct MoverRecord;
struct ColliderRecord;
class ContactTracker;
struct Crossing;
struct Touch;
class StepDispatcher;
class CandidateGrid;
}  // namespace phys

/// A physics world; owns every body and mover in it. Handles of one world mean nothing to another.
class PhysicsWorld {
public:
    /// An empty world.
    explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the simulation by `dt` seconds (> 0) in one step and gathers its contact events.
    void step(float dt);
    /// The contact events of the last step, valid until the next one.
    const std::vector<ContactEvent>& contactEvents() const { return events_; }
    /// World gravity, world units per second².
    glm::vec3 gravity() const { return gravity_; }
    /// The lowest point any solid static body of this world has reached (world y), or nothing
    /// while there has been none.
    std::optional<float> lowestStaticPoint() const;

    // Bodies. Every call but `isValid` expects a valid handle.

    /// Adds a body; it takes part from the next step on.
    BodyId createBody(const BodySettings& settings);
    /// Removes a body at once; its open trigger contacts end with the next step.
    void destroyBody(BodyId id);
    /// True while `id` names a body of this world.
    bool isValid(BodyId id) const;
    /// Static, dynamic or kinematic.
    BodyMotion motion(BodyId id) const;
    /// Makes a body kinematic (placed only, ignores forces) or lets it move under forces again.
    void setKinematic(BodyId id, bool kinematic);
    /// True for a kinematic body.
    bool isKinematic(BodyId id) const;
    /// Enables or disables a body; a disabled body neither collides, blocks nor reports.
    void setEnabled(BodyId id, bool enabled);
    /// True unless disabled.
    bool isEnabled(BodyId id) const;
    /// True for a trigger.
    bool isTrigger(BodyId id) const;
    /// Moves a body to layer `layer` (0..31) colliding with the layers of `mask`.
    void setLayer(BodyId id, std::uint32_t layer, std::uint32_t mask);
    /// The body's layer, 0..31.
    std::uint32_t layer(BodyId id) const;
    /// The layers the body collides with.
    std::uint32_t mask(BodyId id) const;
    /// The owner's value of a body.
    std::uint64_t user(BodyId id) const;
    /// Replaces the owner's value of a body.
    void setUser(BodyId id, std::uint64_t user);

    /// World position of the body's origin.
    glm::vec3 position(BodyId id) const;
    /// World rotation of the body.
    glm::quat rotation(BodyId id) const;
    /// Teleports a body: no velocity comes of it and it does not sweep on the way.
    void setPose(BodyId id, glm::vec3 position, glm::quat rotation);
    /// Teleports a body, keeping its rotation.
    void setPosition(BodyId id, glm::vec3 position);
    /// Turns a body in place, keeping its position.
    void setRotation(BodyId id, glm::quat rotation);
    /// World position of the body's centre of mass.
    glm::vec3 centreOfMass(BodyId id) const;
    /// Velocity of the centre of mass, world units per second.
    glm::vec3 linearVelocity(BodyId id) const;
    /// Sets the velocity of a dynamic body (ignored otherwise), world units per second.
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    /// Angular velocity, radians per second about each world axis.
    glm::vec3 angularVelocityRad(BodyId id) const;
    /// Sets the angular velocity of a dynamic body (ignored otherwise), radians per second.
    void setAngularVelocityRad(BodyId id, glm::vec3 velocity);
    /// Lets world gravity act on a dynamic body or not.
    void setGravityEnabled(BodyId id, bool enabled);
    /// True when world gravity acts on the body (when dynamic).
    bool gravityEnabled(BodyId id) const;
    /// Keeps contacts and forces from turning a dynamic body, or lets them again.
    void setFreezeRotation(BodyId id, bool frozen);
    /// True while the body's rotation is frozen.
    bool rotationFrozen(BodyId id) const;
    /// Lets a fast dynamic body sweep each step so that it does not pass solids, or stops it.
    void setContinuousCollision(BodyId id, bool on);
    /// True while the body sweeps each step.
    bool continuousCollision(BodyId id) const;
    /// Replaces the body's shapes (none: it touches nothing), keeping its origin's pose and velocity.
    void setShapes(BodyId id, const std::vector<ShapeSettings>& shapes);
    /// Mass in kilograms (0 for a static body).
    float mass(BodyId id) const;
    /// Sets the mass of a dynamic or kinematic body, kilograms > 0.
    void setMass(BodyId id, float mass);
    /// True while a dynamic body is simulated (not resting asleep).
    bool isAwake(BodyId id) const;

    /// Adds a force to a dynamic body (static and kinematic bodies ignore it); wakes it.
    void addForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds an impulse (newton-seconds) to a dynamic body; wakes it.
    void addImpulse(BodyId id, glm::vec3 impulse);
    /// Pushes a dynamic body away from `centre`: full `force` at the centre falling linearly to 0
    /// at `radius` (radius <= 0: full everywhere), along the line from `centre` lowered by
    /// `upwardsModifier` to the body's centre of mass.
    void addExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// An explosion force on every body with a collider within `radius` of `centre` on the layers
    /// of `layerMask` (triggers included); returns the bodies it found, in creation order.
    std::vector<BodyId> explode(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                std::uint32_t layerMask = kAllLayers, ForceMode mode = ForceMode::Force);

    // Character movers. Every call but `isValid` expects a valid handle.

    /// Adds a capsule character mover.
    MoverId createMover(const MoverSettings& settings);
    /// Removes a mover at once; its open trigger contacts end with the next step.
    void destroyMover(MoverId id);
    /// True while `id` names a mover of this world.
    bool isValid(MoverId id) const;
    /// Enables or disables a mover; a disabled one neither collides nor blocks and moves freely.
    void setEnabled(MoverId id, bool enabled);
    /// True unless disabled.
    bool isEnabled(MoverId id) const;
    /// Moves a mover to layer `layer` (0..31), blocked by and blocking the layers of `mask`.
    void setLayer(MoverId id, std::uint32_t layer, std::uint32_t mask);
    /// The mover's layer, 0..31.
    std::uint32_t layer(MoverId id) const;
    /// The layers that block the mover.
    std::uint32_t mask(MoverId id) const;
    /// The owner's value of a mover.
    std::uint64_t user(MoverId id) const;
    /// Replaces the owner's value of a mover.
    void setUser(MoverId id, std::uint64_t user);
    /// World position of the mover's owner.
    glm::vec3 position(MoverId id) const;
    /// Teleports a mover.
    void setPosition(MoverId id, glm::vec3 position);
    /// The rotation that turns the centre offset.
    glm::quat rotation(MoverId id) const;
    /// Sets the rotation that turns the centre offset (the capsule stays upright).
    void setRotation(MoverId id, glm::quat rotation);
    /// Capsule centre offset in the owner's local axes.
    glm::vec3 centre(MoverId id) const;
    /// Moves the capsule relative to the owner's position (local axes).
    void setCentre(MoverId id, glm::vec3 centre);
    /// Capsule radius, world units.
    float radius(MoverId id) const;
    /// Sets the capsule radius, world units > 0.
    void setRadius(MoverId id, float radius);
    /// Capsule total height, world units.
    float height(MoverId id) const;
    /// Sets the capsule total height, caps included, world units.
    void setHeight(MoverId id, float height);
    /// Steepest walkable ground, degrees.
    float slopeLimit(MoverId id) const;
    /// Sets the steepest walkable ground, degrees.
    void setSlopeLimit(MoverId id, float degrees);
    /// World position of the capsule's centre.
    glm::vec3 capsuleCentre(MoverId id) const;
    /// Moves a mover by `displacement` (world units), sliding along what it meets.
    MoveResult move(MoverId id, glm::vec3 displacement);

    // Colliders and queries.

    /// True while `collider` names a body or mover of this world.
    bool isValid(BodyOrMover collider) const;
    /// The owner's value of a body or mover.
    std::uint64_t user(BodyOrMover collider) const;
    /// Every enabled collider on the layers of `layerMask` that touches the sphere, in creation order.
    std::vector<BodyOrMover> overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask = kAllLayers,
                                           bool includeTriggers = true) const;
    /// The first collider on the layers of `layerMask` on the segment `from`..`to`.
    std::optional<QueryHit> raycast(glm::vec3 from, glm::vec3 to, std::uint32_t layerMask = kAllLayers,
                                    bool includeTriggers = false) const;
    /// The first collider a sphere of `radius` meets moving from `from` to `to`.
    std::optional<QueryHit> sweepSphere(glm::vec3 from, glm::vec3 to, float radius,
                                        std::uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

    // For the vehicle kit of this folder (`RaycastCar`), which hangs its wheels on a body.

    /// The Bullet body behind `id`, or null; owned by the world.
    btRigidBody* bulletBody(BodyId id) const;
    /// The Bullet world itself; owned by this world.
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

private:
    phys::BodyRecord* find(BodyId id) const;
    phys::BodyRecord& need(BodyId id) const;
    phys::MoverRecord* find(MoverId id) const;
    phys::MoverRecord& need(MoverId id) const;
    const phys::ColliderRecord* find(BodyOrMover collider) const;
    void buildShapes(phys::BodyRecord& body, const std::vector<ShapeSettings>& shapes);
    void addToWorld(phys::BodyRecord& body);
    void noteStaticBounds(const phys::BodyRecord& body);
    void removeFromWorld(phys::BodyRecord& body);
    void applyMotion(phys::BodyRecord& body);
    void reapply(phys::BodyRecord& body);
    void addToWorld(phys::MoverRecord& mover);
    void removeFromWorld(phys::MoverRecord& mover);
    void rebuildMoverShapes(phys::MoverRecord& mover);
    void placeMover(phys::MoverRecord& mover);
    std::optional<QueryHit> hitOf(const btCollisionObject* object, glm::vec3 point, glm::vec3 normal, float fraction) const;

    /// A body that may pass a trigger unseen in the coming step, and where its centre of mass starts.
    struct FastStart {
        BodyId body;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void sweepTriggers(phys::BodyRecord& body, const FastStart& start);
    /// Measures the small triggers against everything they may touch, where everything stands at
    /// the start of the step (Bullet's own pairs have just been measured), into `touches_`.
    void touchSmallTriggers();
    void addSmallQueryHits(std::vector<const phys::ColliderRecord*>& found, glm::vec3 centre, float radius,
                           std::uint32_t layerMask) const;
    std::optional<QueryHit> firstSmallHit(glm::vec3 from, glm::vec3 to, float radius, std::uint32_t layerMask) const;

    glm::vec3 gravity_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<phys::ContactTracker> contacts_;
    phys::StepDispatcher* stepDispatcher_ = nullptr;  ///< `dispatcher_` itself
    // Bodies without shapes touch nothing: a world of their own without a broadphase moves them.
    std::unique_ptr<btCollisionDispatcher> shapelessDispatcher_;
    std::unique_ptr<btBroadphaseInterface> shapelessBroadphase_;
    std::unique_ptr<btConstraintSolver> shapelessSolver_;
    std::unique_ptr<btDiscreteDynamicsWorld> shapeless_;
    std::size_t shapelessCount_ = 0;
    // Kinematic trigger spheres (bullets, shells) stay out of Bullet's broadphase: the world
    // measures them itself each step.
    std::vector<phys::BodyRecord*> small_;
    /// A small trigger as the sweep along x sees it, so that the sweep reads no body record.
    struct SmallSpan {
        float low = 0.0f;   ///< lowest x of its sphere
        float high = 0.0f;  ///< highest x it may touch at, its breaking threshold included
        std::uint32_t layerBit = 0;
        std::uint32_t mask = 0;
        std::uint64_t serial = 0;
        phys::BodyRecord* body = nullptr;
    };
    std::vector<SmallSpan> smallByX_;
    std::unique_ptr<phys::CandidateGrid> candidates_;  ///< what the small triggers may meet, each step
    std::vector<phys::Touch> touches_;

    phys::SlotPool<phys::BodyRecord> bodies_;
    phys::SlotPool<phys::MoverRecord> movers_;
    std::uint64_t nextSerial_ = 1;
    float lowestStatic_ = 0.0f;
    bool hasStatic_ = false;
    std::vector<ContactEvent> events_;
    std::vector<FastStart> fastStarts_;
    std::vector<phys::Crossing> crossings_;
};

}  // namespace mc
