#pragma once
// Plain data of the physics world: handles, shapes, the settings that create bodies and movers,
// the contact events a step hands out and the results of moves and queries.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mc {

/// A mask that contains every layer 0..31.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The bit of layer `layer` (0..31) in a layer mask.
constexpr std::uint32_t layerBit(std::uint32_t layer) { return 1u << (layer & 31u); }

/// A handle to a body of one physics world; reads as invalid once the body is destroyed.
struct BodyId {
    std::uint32_t index = 0;       ///< slot in the world
    std::uint32_t generation = 0;  ///< 0 never names a body
    /// True for a handle that was never given out by a world.
    bool isNull() const { return generation == 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

/// A handle to a capsule character mover of one physics world.
struct MoverId {
    std::uint32_t index = 0;       ///< slot in the world
    std::uint32_t generation = 0;  ///< 0 never names a mover
    /// True for a handle that was never given out by a world.
    bool isNull() const { return generation == 0; }
    friend bool operator==(const MoverId&, const MoverId&) = default;
};

/// What a collider handle names.
enum class ColliderKind : std::uint8_t { None, Body, Mover };

/// One collider of the world: a body or a mover.
struct BodyOrMover {
    ColliderKind kind = ColliderKind::None;  ///< None for the empty handle
    std::uint32_t index = 0;                 ///< slot of the body or mover
    std::uint32_t generation = 0;            ///< generation of that slot

    BodyOrMover() = default;
    /// The collider of body `id`.
    BodyOrMover(BodyId id) : kind(ColliderKind::Body), index(id.index), generation(id.generation) {}
    /// The collider of mover `id`.
    BodyOrMover(MoverId id) : kind(ColliderKind::Mover), index(id.index), generation(id.generation) {}

    /// True when this names a body.
    bool isBody() const { return kind == ColliderKind::Body; }
    /// True when this names a mover.
    bool isMover() const { return kind == ColliderKind::Mover; }
    /// The body handle (null when this names a mover).
    BodyId body() const { return isBody() ? BodyId{index, generation} : BodyId{}; }
    /// The mover handle (null when this names a body).
    MoverId mover() const { return isMover() ? MoverId{index, generation} : MoverId{}; }
    friend bool operator==(const BodyOrMover&, const BodyOrMover&) = default;
};

/// The form of one shape of a body.
enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

/// One shape of a body, placed at `centre` and turned by `rotation` in the body's local axes.
struct ShapeSettings {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  ///< Box: half the size along each local axis, world units
    float radius = 0.5f;          ///< Sphere and Capsule: radius, world units
    float height = 2.0f;          ///< Capsule: total height along local Y, caps included (at least 2 × radius)
    glm::vec3 centre{0.0f};       ///< offset from the body's origin, local axes
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< turn of the shape in the body's local axes

    /// A box of half extents `halfExtents` at `centre`.
    static ShapeSettings box(glm::vec3 halfExtents, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeSettings s;
        s.type = ShapeType::Box;
        s.halfExtents = halfExtents;
        s.centre = centre;
        return s;
    }
    /// A sphere of radius `radius` at `centre`.
    static ShapeSettings sphere(float radius, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeSettings s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.centre = centre;
        return s;
    }
    /// A capsule along local Y of `radius` and total `height` at `centre`.
    static ShapeSettings capsule(float radius, float height, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeSettings s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.centre = centre;
        return s;
    }
};

/// How a body moves: never (static), under forces (dynamic) or only when placed (kinematic).
enum class BodyMotion : std::uint8_t { Static, Dynamic, Kinematic };

/// Everything a new body is made from.
struct BodySettings {
    std::vector<ShapeSettings> shapes;  ///< none: the body moves but touches nothing and no query finds it
    glm::vec3 position{0.0f};           ///< world position of the body's origin
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation
    float mass = 0.0f;                  ///< kilograms; > 0 makes a dynamic body, 0 a static one
    bool kinematic = false;             ///< moved only by setPose; ignores forces (switchable)
    bool trigger = false;               ///< reports contacts and never pushes anything
    bool enabled = true;                ///< a disabled body neither collides, blocks nor reports
    bool useGravity = true;             ///< dynamic bodies: world gravity applies
    std::uint32_t layer = 0;            ///< 0..31
    std::uint32_t mask = kAllLayers;    ///< the layers this body collides with
    float friction = 0.6f;              ///< Coulomb friction coefficient
    float restitution = 0.0f;           ///< bounciness 0..1
    float linearDamping = 0.0f;         ///< fraction of linear velocity lost per second, 0..1
    float angularDamping = 0.05f;       ///< fraction of angular velocity lost per second, 0..1
    bool freezeRotation = false;        ///< dynamic bodies: contacts and forces never turn it
    bool continuousCollision = false;   ///< fast dynamic bodies: sweep each step so they do not pass solids
    bool canSleep = true;               ///< resting dynamic bodies may stop being simulated until touched
    glm::vec3 linearVelocity{0.0f};     ///< initial velocity, world units per second
    std::uint64_t group = 0;            ///< colliders of one non-zero group never touch each other
    std::uint64_t user = 0;             ///< the owner's value, handed back in events and queries
};

/// How a force is applied to a dynamic body.
enum class ForceMode : std::uint8_t {
    Force,           ///< newtons, over the next step
    Acceleration,    ///< world units per second², over the next step, whatever the mass
    Impulse,         ///< newton-seconds, at once
    VelocityChange,  ///< world units per second, at once, whatever the mass
};

/// Everything a new capsule character mover is made from. The capsule always stands upright;
/// its centre is `centre` turned by the mover's rotation, from the mover's position.
struct MoverSettings {
    glm::vec3 position{0.0f};             ///< world position of the owner's origin
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< turns the centre offset only
    glm::vec3 centre{0.0f};               ///< capsule centre from the position, local axes
    float radius = 0.5f;                  ///< world units
    float height = 2.0f;                  ///< total height, caps included, world units
    float slopeLimit = 45.0f;             ///< degrees; steeper ground is not climbed or stood on
    float skinWidth = 0.02f;              ///< the gap kept to every surface, world units
    std::uint32_t layer = 0;              ///< 0..31
    std::uint32_t mask = kAllLayers;      ///< the layers that block it and that it blocks
    bool enabled = true;                  ///< disabled: moves pass through everything
    std::uint64_t group = 0;              ///< never blocked by nor touching colliders of its non-zero group
    std::uint64_t user = 0;               ///< the owner's value, handed back in events and queries
};

/// What one move touched.
struct MoveResult {
    bool grounded = false;     ///< something was touched below (the ground)
    bool standing = false;     ///< what was touched below is within the mover's slope limit
    bool sides = false;        ///< something was touched at the sides
    bool above = false;        ///< something was touched above
    glm::vec3 moved{0.0f};     ///< the displacement actually made, world units
};

/// The kinds of contact event a step hands out.
enum class ContactKind : std::uint8_t { TriggerBegin, TriggerStay, TriggerEnd, CollisionBegin };

/// One side of a contact event.
struct ContactSide {
    BodyOrMover collider;      ///< may be invalid already when `removed`
    std::uint64_t user = 0;    ///< the collider's user value
    bool removed = false;      ///< this side was destroyed, disabled or left without shapes: the contact ends because of it
};

/// A contact between two colliders, found by a step. For trigger events `a` is the trigger.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerBegin;
    ContactSide a;
    ContactSide b;
    glm::vec3 point{0.0f};     ///< world point of the deepest contact (the last one known for an end)
    glm::vec3 normal{0.0f};    ///< unit, pointing from `b` towards `a`
};

/// The first collider a ray or sweep touches.
struct QueryHit {
    BodyOrMover collider;      ///< what was hit
    std::uint64_t user = 0;    ///< its user value
    glm::vec3 point{0.0f};     ///< world point of contact
    glm::vec3 normal{0.0f};    ///< unit surface normal, facing the query
    float fraction = 0.0f;     ///< 0..1 along the path
};

/// What a new physics world is made from.
struct PhysicsWorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< world units per second²
    int solverIterations = 10;              ///< contact solver passes per step
};

}  // namespace mc
