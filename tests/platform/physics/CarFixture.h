#pragma once
// A car like the player's on a flat street, driven by a fixed throttle and steering in the fixed
// step: the vehicle tests and the car's presentation (skid marks, engine sound) share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSceneFixture.h"
#include "platform/physics/VehicleController.h"

namespace mc {

/// Drives the car on its object with a fixed throttle and steering, in the fixed step.
class FixedDriver : public Behaviour {
public:
    static void describe(ClassBuilder<FixedDriver>&) {}
    float throttle = 0.0f;
    float steer = 0.0f;
    void onFixedUpdate() override { need(object().get<VehicleController>()).setDriveInput(throttle, steer); }
};

class CarFixture : public test::PhysicsSceneFixture {
protected:
    CarFixture() { TypeRegistry::global().add<FixedDriver>("FixedDriver"); }

    /// A 1200 kg car like the player's, standing at `position` facing +Z, with four wheel objects.
    VehicleController& car(Vec3 position = Vec3(0.0f, 0.4f, 0.0f)) {
        Object& body = object("Car", position);
        BoxCollider& box = body.add<BoxCollider>();
        box.size = Vec3(1.8f, 0.9f, 4.1f);
        box.center = Vec3(0.0f, 0.75f, 0.0f);
        RigidBody& rb = body.add<RigidBody>();
        rb.mass = 1200.0f;
        VehicleController& v = body.add<VehicleController>();
        v.wheelHubs = {Vec3(-0.85f, 0.36f, 1.35f), Vec3(0.85f, 0.36f, 1.35f), Vec3(-0.85f, 0.36f, -1.3f),
                       Vec3(0.85f, 0.36f, -1.3f)};
        for (const char* name : {"FL", "FR", "RL", "RR"}) {
            Object& w = world.createObject(name);
            w.setParent(&body);
            v.wheels.emplace_back(&w);
        }
        driver_ = &body.add<FixedDriver>();
        return v;
    }

    FixedDriver& driver() { return *driver_; }

    /// A flat street 1000 units across whose top is at y = 0.
    Object& street() {
        Object& o = object("Street", Vec3(0.0f, -0.5f, 0.0f));
        o.setLocalScale(Vec3(1000.0f, 1.0f, 1000.0f));
        o.add<BoxCollider>();
        return o;
    }

    static float speedOf(const VehicleController& v) { return glm::length(v.object().get<RigidBody>()->velocity()); }
    static float tilt(const Object& o) { return glm::degrees(std::acos(std::clamp((o.rotation() * Vec3(0, 1, 0)).y, -1.0f, 1.0f))); }

private:
    FixedDriver* driver_ = nullptr;
};

}  // namespace mc
