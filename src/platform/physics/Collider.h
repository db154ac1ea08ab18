#pragma once
// The base of the components that give a scene object a shape in the physics world.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsTypes.h"

namespace mc {

class PhysicsSystem;
class RigidBody;

/// A shape on a scene object. Without a `RigidBody` on the object it is a static body placed at
/// the object (and moved with it when code moves the object); with one, the object's solid
/// colliders are that body's shapes and its triggers follow the body. The object's layer is the
/// collider's layer. A disabled collider neither collides, blocks nor reports; its open contacts
/// end with the next physics step.
class Collider : public Component {
public:
    bool isTrigger = false;  ///< reports contacts and never blocks anything
    Vec3 center{0.0f};       ///< centre of the shape, in the object's local axes and units
    int mask = -1;           ///< bits of the layers it collides with; -1: every layer

    /// The shape in the object's local axes with sizes multiplied by `scale` (the object's world scale).
    virtual ShapeSettings shape(Vec3 scale) const = 0;
    /// The rigid body on the same object, whose shape this collider is unless it is a trigger; or null.
    RigidBody* attachedRigidBody() const;
    /// The layers it collides with, as a layer mask.
    std::uint32_t layerMask() const { return static_cast<std::uint32_t>(mask); }

protected:
    /// Registers the fields every collider has (for the `describe` of each concrete class).
    template <class T>
    static void describeCollider(ClassBuilder<T>& c) {
        c.template field<bool>("isTrigger", &T::isTrigger)
            .template field<Vec3>("center", &T::center)
            .template field<int>("mask", &T::mask);
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

public:
    /// Leaves the physics system that lists it, even when it was never created.
    ~Collider() override;

private:
    friend class PhysicsSystem;
    friend class CharacterMover;
    BodyId body_;                  ///< its own body (none while it is a shape of a rigid body)
    RigidBody* rigid_ = nullptr;   ///< the rigid body whose part it is (it is in that body's parts)
    std::uint64_t key_ = 0;        ///< names its body in contacts; 0 while it has none
    bool bodyTrigger_ = false;     ///< the trigger flag its body was made with
    bool bodyKinematic_ = false;   ///< made as a kinematic body that follows a rigid body's object
    Vec3 syncedPosition_{0.0f};    ///< the object's world pose last given to the body
    Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    ShapeSettings syncedShape_;    ///< the shape last given to the body
    std::uint64_t syncedStamp_ = 0;  ///< the object's pose stamp when the body was last placed
    Vec3 syncedWorldScale_{1.0f};  ///< the object's world scale at that stamp
    bool bodyEnabled_ = false;     ///< its body is enabled, as last set
    std::uint32_t syncedLayer_ = 0;
    std::uint32_t syncedMask_ = kAllLayers;
    std::uint64_t syncedGroup_ = 0;  ///< the group its body was made with
    bool active_ = false;          ///< enabled on an active object, as its hooks last heard
    PhysicsSystem* listedBy_ = nullptr;  ///< the system that lists it (null: not listed)
    std::size_t listIndex_ = 0;    ///< its place in that system's list
};

}  // namespace mc
