#pragma once
// A scene object: a name, tag, layer, active flag, place in the hierarchy, transform and components.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc {

class Stage;
class World;
struct CopyRecord;

/// Which axes a translation or rotation is expressed in.
enum class Space { Self, World };

/// A scene object. Owned by the world; reach it from elsewhere through `Ref<Object>`.
class Object {
public:
    /// A new object of `stage`; the world takes it in through `World::createObject` or a scene load.
    Object(Stage& stage, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity
    /// The object's name (a path element; no '/').
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    /// The tag compared by contacts, exact and case-sensitive.
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    /// Physics layer, 0..31.
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    /// Engine-wide creation number, for stable orders.
    unsigned long long id() const { return id_; }
    /// Root-to-object path of names joined by '/'.
    std::string path() const;

    // Activity
    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active, and every parent active too.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; the same value again changes nothing.
    void setActive(bool on);
    /// True from when the world takes the object in until it is removed.
    bool live() const { return live_; }
    /// True once destruction is asked for (it happens at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    // Hierarchy
    /// The parent, or null for a root object.
    Object* parent() const { return parent_; }
    /// Moves the object under `parent` (null: to the roots), keeping its world pose unless told not to.
    void setParent(Object* parent, bool keepWorldPose = true);
    /// The children in order.
    const std::vector<Object*>& children() const { return children_; }
    /// Child number `i`, or null.
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// The descendant at a relative path such as "Canvas/Pause"; null when there is none.
    Object* find(std::string_view path) const;

    // Components
    /// Adds a new component of a registered class `T`; returns it (owned by this object).
    template <class T>
    T& add() {
        return static_cast<T&>(addComponent(std::make_unique<T>(), typeid(T)));
    }
    /// Adds a component made by the registry from its class name; null for an unknown name.
    Component* addByName(std::string_view typeName);
    /// The first component of type `T` (or derived), or null.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type `T` (or derived), in order.
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first component whose class is registered as `typeName`, or null.
    Component* getByName(std::string_view typeName) const;
    /// The components in order.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Transform (positions in world units, rotations as quaternions, angles in degrees)
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        worldPoseChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        worldPoseChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        worldPoseChanged();
    }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 d) {
        localRotation_ = eulerToQuat(d);
        worldPoseChanged();
    }
    /// Grows whenever the world pose (position, rotation or scale) of this object or of one above
    /// it changes; an equal number means the same world pose.
    std::uint64_t poseStamp() const {
        std::uint64_t stamp = poseStamp_;
        for (const Object* p = parent_; p; p = p->parent_) stamp = std::max(stamp, p->poseStamp_);
        return stamp;
    }
    /// World position.
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation.
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(Vec3 d) { setRotation(eulerToQuat(d)); }
    /// Local-to-world matrix (kept until the object or a parent moves).
    Mat4 localToWorld() const;
    /// The object's axes in world terms.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    /// Moves by `delta`, in the object's own axes or the world's.
    void translate(Vec3 delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees (z, then x, then y) about its own axes or the world's.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns so that forward points at `worldPoint`, up as close to `worldUp` as possible.
    void lookAt(Vec3 worldPoint, Vec3 worldUp = kUp);
    /// A direction from local to world terms (rotation only) and back.
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    /// A point from local to world terms and back.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;

    /// The world that owns this object (defined with the world, which sits above core).
    World& world() const;
    /// The same world as the parts of the engine below it see it.
    Stage& stage() const { return *stage_; }
    /// Shared with every `Ref` to this object; expires when it is destroyed.
    LifeToken lifeToken() const { return life_; }
    /// For an object the engine keeps out of any world to use again: new life tokens for it and
    /// its components (handles to what it was read as gone) and each component back at its
    /// class's defaults. Allocates nothing once the tokens' blocks are warm.
    void renew();

private:
    friend class World;
    Component& addComponent(std::unique_ptr<Component> c, std::type_index type);
    void refreshActive(bool parentActive);
    /// The kept world pose of this object and everything below it is out of date.
    void worldPoseChanged();

    Stage* stage_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    unsigned long long id_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the world takes the object in
    bool live_ = false;               // taken in by the world (not a scene being staged)
    bool destroyPending_ = false;
    bool childrenDirty_ = false;      // removed children still listed until the end-of-frame sweep
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // The world pose, kept; out of date on an object means out of date on everything below it.
    mutable Mat4 worldMatrix_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldMatrixStale_ = true;
    mutable bool worldRotationStale_ = true;
    std::uint64_t poseStamp_ = 0;  // set from one process-wide count at each change of its pose
    std::shared_ptr<bool> life_ = newLifeToken();
    // A copy of a template: the record its root keeps (the world owns it), the root, and the
    // object's place in the copy, so that the world can pool the copy when it is removed whole.
    CopyRecord* copy_ = nullptr;
    Object* copyRoot_ = nullptr;
    std::uint32_t copyIndex_ = 0;
};

/// The component `C` on `o`; ends the current behaviour call quietly when either is missing.
template <class C>
C& part(Object& o) {
    return need(o.get<C>());
}
template <class C>
C& part(const Ref<Object>& o) {
    return part<C>(need(o));
}

}  // namespace mc
