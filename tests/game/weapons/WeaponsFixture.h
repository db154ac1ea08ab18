#pragma once
// Small scenes for the weapons, built in code: a container for shells, templates kept under an
// inactive holder, static blocks and free boxes, and the physics stepped by whole frames.
#include <gtest/gtest.h>

#include <string>

#include "game/ObjectsFixture.h"
#include "game/director/Genral.h"
#include "game/frontend/MainmenuScript.h"
#include "game/weapons/GrableScript.h"
#include "game/weapons/TankShooting.h"
#include "platform/world/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace mc::test {

class WeaponsFixture : public ObjectsFixture {
protected:
    /// The scene's one shell container.
    Object& container() {
        if (Object* o = world().findPath("BulletsPrefabs")) return *o;
        return make("BulletsPrefabs");
    }
    /// A shell template: a small trigger sphere on a weightless rigid body, tagged "Fire".
    Object& shellTemplate(const std::string& name = "Shell") {
        Object& s = make(name, Vec3(0.0f), &templates());
        s.setTag("Fire");
        triggerSphere(s);
        return s;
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
