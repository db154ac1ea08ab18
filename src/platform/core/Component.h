#pragma once
// The base of everything attached to a scene object: behaviours, colliders, renderers, UI.
#include <memory>
#include <string>

#include "platform/core/Ref.h"

namespace mc {

class Object;
class Stage;
class World;
struct TypeInfo;

/// A part of a scene object. Owned by its object; reach it from elsewhere through `Ref`.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object that carries this component.
    Object& object() const { return *object_; }
    /// The world that runs this component's object (defined with the world, which sits above core).
    World& world() const;
    /// The same world as the parts of the engine below it see it.
    Stage& stage() const;
    /// The class table of this component.
    const TypeInfo& typeInfo() const { return *type_; }
    /// The registered class name, for example "Genral".
    const std::string& typeName() const;

    /// The component's own switch.
    bool enabled() const { return enabled_; }
    /// Switches the component; an active object's component hears `onEnable` or `onDisable`.
    void setEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Shared with every `Ref` to this component; expires when it is destroyed.
    LifeToken lifeToken() const { return life_; }

protected:
    /// Once, when its object first becomes active (before any start of the scene).
    virtual void onCreate() {}
    /// Each time it becomes enabled on an active object.
    virtual void onEnable() {}
    /// Each time it stops being enabled on an active object.
    virtual void onDisable() {}
    /// Once, when it is destroyed after having been created.
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableHeard_ = false;  // onEnable ran and onDisable has not yet
    bool removed_ = false;      // its object is being removed; freed at the end-of-frame sweep
    std::shared_ptr<bool> life_ = newLifeToken();
};

}  // namespace mc
