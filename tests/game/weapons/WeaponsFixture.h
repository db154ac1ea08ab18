#pragma once
// Small scenes for the weapons, built in code: a container for shells, templates kept under an
// inactive holder, static blocks and free boxes, and the physics stepped by whole frames.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFixture.h"
#include "game/director/Genral.h"
#include "game/frontend/MainmenuScript.h"
#include "game/weapons/GrableScript.h"
#include "game/weapons/TankShooting.h"
#include "platform/world/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace mc::test {

class WeaponsFixture : public GameFixture {
protected:
    /// A new object at world position `p` (under `parent`, or a root).
    Object& make(const std::string& name, Vec3 p = Vec3(0.0f), Object* parent = nullptr) {
        Object& o = world().createObject(name, parent);
        o.setPosition(p);
        return o;
    }
    /// The scene's one shell container.
    Object& container() {
        if (Object* o = world().findPath("BulletsPrefabs")) return *o;
        return make("BulletsPrefabs");
    }
    /// The inactive holder of templates: its children are copied, never run.
    Object& templates() {
        if (Object* o = world().findPath("Templates")) return *o;
        Object& t = make("Templates");
        t.setActive(false);
        return t;
    }
    /// A shell template: a small trigger sphere on a weightless rigid body, tagged "Fire".
    Object& shellTemplate(const std::string& name = "Shell") {
        Object& s = make(name, Vec3(0.0f), &templates());
        s.setTag("Fire");
        auto& body = s.add<RigidBody>();
        body.useGravity = false;
        auto& sphere = s.add<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.1f;
        return s;
    }
    /// A new inactive object at `p`: its components are filled in before `setActive(true)`.
    Object& staged(const std::string& name, Vec3 p = Vec3(0.0f), Object* parent = nullptr) {
        Object& o = make(name, p, parent);
        o.setActive(false);
        return o;
    }
    /// A static block of edge `size` at `p`.
    Object& block(const std::string& name, Vec3 p, Vec3 size = Vec3(1.0f), const std::string& tag = "") {
        Object& o = staged(name, p);
        o.setTag(tag);
        o.add<BoxCollider>().size = size;
        o.setActive(true);
        return o;
    }
    /// A free box of mass 1 at `p`, floating without gravity.
    Object& freeBox(const std::string& name, Vec3 p, int layer = 0) {
        Object& o = staged(name, p);
        o.setLayer(layer);
        o.add<RigidBody>().useGravity = false;
        o.add<BoxCollider>();
        o.setActive(true);
        return o;
    }
    /// The number of shells in the container.
    std::size_t shells() { return container().children().size(); }
};

}  // namespace mc::test
