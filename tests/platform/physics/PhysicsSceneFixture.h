#pragma once
// A world with the physics system installed and behaviours that write down what they hear, for
// the tests of the physics components on scene objects.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/WorldFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace mc::test {

/// Writes "begin Other", "stay Other", "end Other", "hit Other" and "particle System" lines, each
/// with the other object's name, and keeps the last collision it heard.
class ContactLog : public Behaviour {
public:
    static void describe(ClassBuilder<ContactLog>&) {}

    std::vector<std::string> lines;
    Collision lastCollision;
    std::string lastCollisionTag;
    std::vector<std::string> tags;  ///< the other object's tag for each line
    std::vector<std::string>* journal = nullptr;  ///< also gets each line as "Own: line" (outlives the object)

    void onTriggerBegin(Collider& other) override { note("begin", other.object()); }
    void onTriggerStay(Collider& other) override { note("stay", other.object()); }
    void onTriggerEnd(Collider& other) override { note("end", other.object()); }
    void onCollisionBegin(const Collision& c) override {
        lastCollision = c;
        note("hit", *c.object);
    }
    void onParticleHit(Object& system) override { note("particle", system); }

    /// The lines that start with `kind`.
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(kind + " ", 0) == 0;
        return n;
    }

private:
    void note(const std::string& kind, const Object& other) {
        lines.push_back(kind + " " + other.name());
        tags.push_back(other.tag());
        if (journal) journal->push_back(object().name() + ": " + lines.back());
    }
};

/// Moves the mover on its object by `velocity` × frame time, in the fixed step or in the frame.
class MoverDriver : public Behaviour {
public:
    static void describe(ClassBuilder<MoverDriver>&) {}

    Vec3 velocity{0.0f};
    bool everyFrame = false;  ///< moves in the frame update instead of the fixed step
    MoveResult last;

    void onFixedUpdate() override {
        if (!everyFrame) drive();
    }
    void onUpdate() override {
        if (everyFrame) drive();
    }

private:
    void drive() { last = need(object().get<CharacterMover>()).move(velocity * clock().deltaTime()); }
};

/// A world with the physics system, the physics classes and the test behaviours registered.
class PhysicsSceneFixture : public WorldFixture {
protected:
    PhysicsSceneFixture() {
        registerPhysicsComponents();
        TypeRegistry::global().add<ContactLog>("ContactLog");
        TypeRegistry::global().add<MoverDriver>("MoverDriver");
        installPhysics(world);
    }

    PhysicsSystem& physics() { return *world.system<PhysicsSystem>(); }

    /// Runs fixed steps of 0.02 s of game clock, one frame each.
    void steps(int n) { run(n, Clock::kFixedStep); }

    /// A root object called `name` at `position` on `layer`.
    Object& object(const std::string& name, Vec3 position = Vec3(0.0f), int layer = 0) {
        Object& o = world.createObject(name);
        o.setPosition(position);
        o.setLayer(layer);
        return o;
    }

    /// A static floor whose top face is at y = 0.
    Object& floor() {
        Object& o = object("Floor", Vec3(0.0f, -0.5f, 0.0f));
        o.setLocalScale(Vec3(100.0f, 1.0f, 100.0f));
        o.add<BoxCollider>();
        return o;
    }
};

}  // namespace mc::test
