#pragma once
// The physics world's own records of its bodies and movers. Each Bullet object's user pointer
// names the `ColliderRecord` inside one of these, which is all contacts and queries read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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

/// Room for one Bullet object of type `T`, made and ended in place: a record that is used again
/// makes its next object in the same memory, exactly as a new one.
template <class T>
class InPlace {
public:
    InPlace() = default;
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;
    ~InPlace() { reset(); }

    /// Ends the object held (if any) and makes a new one from `args`.
    template <class... Args>
    T& emplace(Args&&... args) {
        reset();
        object_ = ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        return *object_;
    }
    /// Ends the object held, if any; the memory stays.
    void reset() {
        if (!object_) return;
        object_->~T();
        object_ = nullptr;
    }
    /// The object held, or null.
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    alignas(T) alignas(16) unsigned char storage_[sizeof(T)];
    T* object_ = nullptr;
};

/// Room for one primitive Bullet shape (box, sphere, capsule or the empty shape), made in place.
class ShapeSlot {
public:
    ShapeSlot() = default;
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;
    ~ShapeSlot() { reset(); }

    /// Ends the shape held (if any) and makes a `T` from `args`.
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        static_assert(sizeof(T) <= kSize && alignof(T) <= kAlign, "a shape slot holds primitive shapes only");
        reset();
        T* shape = ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        shape_ = shape;
        return *shape;
    }
    /// Ends the shape held, if any; the memory stays.
    void reset() {
        if (!shape_) return;
        shape_->~btCollisionShape();
        shape_ = nullptr;
    }
    /// The shape held, or null.
    btCollisionShape* get() const { return shape_; }

private:
    static constexpr std::size_t kSize =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape), sizeof(btEmptyShape)});
    static constexpr std::size_t kAlign =
        std::max({alignof(btBoxShape), alignof(btSphereShape), alignof(btCapsuleShape), alignof(btEmptyShape),
                  std::size_t{16}});
    alignas(kAlign) unsigned char storage_[kSize];
    btCollisionShape* shape_ = nullptr;
};

/// What a rigid body knows of itself, from its making to its removal. A removed body's record
/// goes back to this state whole, so that its next life starts as a new record would.
struct BodyState {
    ColliderRecord collider;
    btCollisionShape* shape = nullptr;  ///< the one the Bullet body uses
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

/// A rigid body, its Bullet body and the shapes it owns. The Bullet objects end with the body;
/// their memory stays with the record for the next body made in its slot.
struct BodyRecord : BodyState {
    ShapeSlot firstShape;                   ///< room for its only (or first) primitive shape
    std::vector<std::unique_ptr<ShapeSlot>> moreShapes;  ///< room for the others, kept
    std::size_t shapeCount = 0;             ///< slots holding a shape now, the first one first
    InPlace<btCompoundShape> compound;      ///< the compound of a body of several or turned shapes
    InPlace<btRigidBody> rigid;

    /// Ends its shapes (the compound first, then its children); their memory stays.
    void clearShapes() {
        compound.reset();
        firstShape.reset();
        for (std::size_t i = 1; i < shapeCount; ++i) moreShapes[i - 1]->reset();
        shapeCount = 0;
    }
    /// The next free shape slot, made when the record never had so many.
    ShapeSlot& nextShapeSlot() {
        if (shapeCount++ == 0) return firstShape;
        if (shapeCount - 1 > moreShapes.size()) moreShapes.push_back(std::make_unique<ShapeSlot>());
        return *moreShapes[shapeCount - 2];
    }
    /// Ends the Bullet body and the shapes and goes back to a new record's state.
    void clear() {
        rigid.reset();
        clearShapes();
        static_cast<BodyState&>(*this) = BodyState{};
    }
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
