#pragma once
// The physics world's own records of its bodies and movers. Each Bullet object's user pointer
// names the `ColliderRecord` inside one of these, which is all contacts and queries read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsTypes.h"

namespace mc::phys {

/// What contacts and queries need to know of any collider.
struct ColliderRecord {
    BodyOrMover id;                    ///< the handle that names it
    std::uint64_t serial = 0;          ///< creation order in its world, never reused
    std::uint64_t user = 0;            ///< the owner's value
    bool trigger = false;              ///< reports contacts, never blocks
    bool isStatic = false;             ///< a body that never moves by itself
    bool enabled = true;               ///< disabled colliders are not in the Bullet world
    std::uint32_t layer = 0;           ///< 0..31
    std::uint32_t mask = kAllLayers;   ///< layers it collides with
    std::uint64_t group = 0;           ///< colliders of one non-zero group never touch
    bool hasShape = true;              ///< false for a body without shapes: touches nothing, never found
};

/// True when two colliders may touch at all: both have a shape and they are not of one group.
inline bool mayTouch(const ColliderRecord& a, const ColliderRecord& b) {
    if (!a.hasShape || !b.hasShape) return false;
    return a.group == 0 || a.group != b.group;
}

/// Where a body that takes part in the world is kept.
enum class BodyPlace : std::uint8_t {
    Scene,      ///< the scene's Bullet world
    Shapeless,  ///< the Bullet world of bodies without shapes, which has no broadphase
    Small,      ///< the world's own list of moving trigger spheres, out of Bullet's broadphase
};

/// A rigid body and the shapes it owns.
struct BodyRecord {
    ColliderRecord collider;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  ///< every shape it owns
    btCollisionShape* shape = nullptr;                     ///< the one the Bullet body uses
    std::unique_ptr<btRigidBody> rigid;
    glm::vec3 centreOfMass{0.0f};   ///< local offset of the Bullet body from the owner's origin
    float mass = 0.0f;              ///< kilograms, kept while kinematic
    bool kinematic = false;
    bool useGravity = true;
    bool canSleep = true;
    bool freezeRotation = false;
    bool continuousCollision = false;
    float smallestSize = 0.0f;      ///< smallest radius or half extent of its shapes
    bool inWorld = false;           ///< taking part: in one of the Bullet worlds or among the small triggers
    BodyPlace place = BodyPlace::Scene;  ///< where it takes part while `inWorld`
    std::size_t smallIndex = 0;     ///< its place among the small triggers
};

/// A capsule character mover.
struct MoverRecord {
    ColliderRecord collider;
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btCollisionObject> object;        ///< the capsule in the world
    std::unique_ptr<btCapsuleShape> probeShape;       ///< the capsule grown by the skin width
    std::unique_ptr<btCollisionObject> probe;         ///< never in the world; finds near surfaces
    glm::vec3 position{0.0f};                    ///< the owner's origin
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< turns `centre`
    glm::vec3 centre{0.0f};                      ///< local capsule centre offset
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;                    ///< degrees
    float skinWidth = 0.02f;
    bool inWorld = false;

    /// The capsule's centre in world space.
    glm::vec3 capsuleCentre() const { return position + rotation * centre; }
};

/// Bullet's collision filter group of layer `layer`.
inline int filterGroup(std::uint32_t layer) { return static_cast<int>(layerBit(layer)); }
/// Bullet's collision filter mask of layer mask `mask`.
inline int filterMask(std::uint32_t mask) { return static_cast<int>(mask); }
/// The record behind a Bullet object of a physics world.
inline const ColliderRecord* recordOf(const btCollisionObject* object) {
    return static_cast<const ColliderRecord*>(object->getUserPointer());
}

}  // namespace mc::phys
