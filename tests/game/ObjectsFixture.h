#pragma once
// A world on the game's content in which a test builds its small scene in code: plain objects
// placed in the world, inactive ones whose components are filled in before they start, the
// inactive holder of templates, and the trigger shapes that shots, bullets and touchers carry.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/world/World.h"

namespace mc::test {

class ObjectsFixture : public GameFixture {
protected:
    /// A new object at world position `p` (under `parent`, or a root).
    Object& make(const std::string& name, Vec3 p = Vec3(0.0f), Object* parent = nullptr) {
        Object& o = world().createObject(name, parent);
        o.setPosition(p);
        return o;
    }
    /// A new inactive object at `p`: its components are filled in before `setActive(true)`.
    Object& staged(const std::string& name, Vec3 p = Vec3(0.0f), Object* parent = nullptr) {
        Object& o = make(name, p, parent);
        o.setActive(false);
        return o;
    }
    /// The inactive holder of templates: its children are copied, never run.
    Object& templates() {
        if (Object* o = world().findPath("Templates")) return *o;
        return staged("Templates");
    }
    /// Gives `o` a weightless rigid body with a trigger sphere of `radius`, as the shells and
    /// bullets have; returns the body.
    static RigidBody& triggerSphere(Object& o, float radius = 0.1f) {
        auto& body = o.add<RigidBody>();
        body.useGravity = false;
        auto& sphere = o.add<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = radius;
        return body;
    }
    /// Gives `o` a trigger box (edge 1 unless changed on the result).
    static BoxCollider& triggerBox(Object& o) {
        auto& box = o.add<BoxCollider>();
        box.isTrigger = true;
        return box;
    }
};

}  // namespace mc::test
