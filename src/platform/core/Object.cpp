/*
 * Keeps a tree of objects linked both ways through parent_ and children_, with active flags and
 * world poses derived from it. Pose setters store local values and call worldPoseChanged, which
 * marks the subtree out of date; localToWorld and rotation rebuild on the next read, working up
 * through the parents. Activity flags are recomputed down the subtree before the stage hears of
 * the change. Until an object is live, setActive and setParent leave both the derived flags and
 * the stage alone.
 */
#include "platform/core/Object.h"

#include <cassert>

#include "platform/core/Reflection.h"
#include "platform/core/Stage.h"

namespace mc {

Object::Object(Stage& stage, std::string name) : stage_(&stage), name_(std::move(name)) {}

Object::~Object() = default;

void Object::renew() {
    assert(!live_);
    life_ = newLifeToken();
    for (auto& c : components_) {
        const TypeInfo* type = c->type_;
        // Both links are written again after the reset, so the type is taken out of the component
        // beforehand.
        type->renew(*c);
        c->object_ = this;
        c->type_ = type;
    }
}

std::string Object::path() const { return detail::objectPath(this); }

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = on;
    if (!live_) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Only a change of the object's own flag is an activation; moving under a parent is not.
    if (stage_->trace().enabled()) stage_->trace().emit(on ? "activated" : "deactivated", {{"path", path()}});
    // Under an inactive parent the own flag can change while the state before and after is
    // inactive, so the old state goes along.
    stage_->objectActiveChanged(*this, was);
}

void Object::refreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Object* c : children_) c->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    assert(parent != this);
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const bool was = activeInHierarchy_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (live_) {
        stage_->rootChanged(*this, false);
    }
    parent_ = parent;
    // Drops the pose kept under the old parent before the new link is made; with keepWorldPose
    // false nothing later does it.
    worldPoseChanged();
    if (parent_)
        parent_->children_.push_back(this);
    else if (live_)
        stage_->rootChanged(*this, true);
    // Only position and rotation are restored: localScale_ stays, so a root moved under a parent
    // scaled by 2 doubles in world size.
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
    }
    if (live_) {
        refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
        if (was != activeInHierarchy_) stage_->objectActiveChanged(*this, was);
    }
}

Object* Object::find(std::string_view path) const {
    if (path.empty() || path == ".") return const_cast<Object*>(this);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        // Names may repeat among siblings: with two children "a" of which only the second has "b",
        // the path "a/b" fails in the first and goes on to the second.
        if (Object* f = c->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

Component& Object::addComponent(std::unique_ptr<Component> c, std::type_index type) {
    const TypeInfo* info = TypeRegistry::global().find(type);
    assert(info && "component class used before it was registered");
    c->object_ = this;
    c->type_ = info;
    Component& ref = *c;
    components_.push_back(std::move(c));
    stage_->componentAdded(*this, ref);
    return ref;
}

Component* Object::addByName(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::global().find(typeName);
    if (!info) return nullptr;
    return &addComponent(info->create(), info->type);
}

Component* Object::getByName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Vec3 Object::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Object::setPosition(Vec3 p) {
    // For a parent at x 10 with scale 2 and no rotation, world x 14 is stored as local x 2.
    localPosition_ = parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.0f)) : p;
    worldPoseChanged();
}

Quat Object::rotation() const {
    if (worldRotationStale_) {
        // Composed from the parents' rotations alone, leaving out the scale that the matrix mixes
        // in.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        worldRotationStale_ = false;
    }
    return worldRotation_;
}

void Object::setRotation(Quat q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    worldPoseChanged();
}

Mat4 Object::localToWorld() const {
    if (worldMatrixStale_) {
        const Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorld() * m : m;
        worldMatrixStale_ = false;
    }
    return worldMatrix_;
}

void Object::worldPoseChanged() {
    // Objects below an out-of-date one skipped here take the stamp through `poseStamp`.
    static std::uint64_t poseChanges = 0;
    poseStamp_ = ++poseChanges;
    // A kept pose below needs this one kept first, so below an out-of-date object all is out of date.
    if (worldMatrixStale_ && worldRotationStale_) return;
    worldMatrixStale_ = true;
    worldRotationStale_ = true;
    for (Object* c : children_) c->worldPoseChanged();
}

void Object::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Object::rotate(Vec3 eulerDegrees, Space space) {
    const Quat r = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        localRotation_ = glm::normalize(localRotation_ * r);
        worldPoseChanged();
    } else
        setRotation(r * rotation());
}

void Object::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Vec3 d = worldPoint - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

Vec3 Object::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

Vec3 Object::inverseTransformPoint(Vec3 p) const { return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1.0f)); }

}  // namespace mc
