#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsSceneFixture.h"
#include "platform/physics/VehicleController.h"

namespace mc {
namespace {

/// Drives the car on its object with a fixed throttle and steering, in the fixed step.
class FixedDriver : public Behaviour {
public:
    static void describe(ClassBuilder<FixedDriver>&) {}
    float throttle = 0.0f;
    float steer = 0.0f;
    void onFixedUpdate() override { need(object().get<VehicleController>()).setDriveInput(throttle, steer); }
};

class VehicleTest : public test::PhysicsSceneFixture {
protected:
    VehicleTest() { TypeRegistry::global().add<FixedDriver>("FixedDriver"); }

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

    static float speedOf(const VehicleController& v) { return glm::length(v.object().get<RigidBody>()->velocity()); }
    static float tilt(const Object& o) { return glm::degrees(std::acos(std::clamp((o.rotation() * Vec3(0, 1, 0)).y, -1.0f, 1.0f))); }

private:
    FixedDriver* driver_ = nullptr;
};

TEST_F(VehicleTest, FullThrottleFromRestReachesAPlausibleSpeedStraightAhead) {
    floor();
    VehicleController& v = car();
    steps(50);  // settle on the springs
    driver().throttle = 1.0f;
    steps(250);  // 5 s
    const float speed = v.forwardSpeed();
    EXPECT_GT(speed, 15.0f);
    EXPECT_LE(speed, v.maxSpeed + 1.0f);
    EXPECT_GT(v.object().position().z, 30.0f);
    EXPECT_NEAR(v.object().position().x, 0.0f, 0.5f);
    EXPECT_LT(tilt(v.object()), 5.0f);
}

TEST_F(VehicleTest, RightSteeringTurnsRightAndAFullLockTurnAtSpeedStaysUpright) {
    floor();
    VehicleController& v = car();
    driver().throttle = 1.0f;
    steps(200);
    ASSERT_GT(v.forwardSpeed(), 15.0f);
    const float startX = v.object().position().x;
    driver().steer = 1.0f;
    float worstTilt = 0.0f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        worstTilt = std::max(worstTilt, tilt(v.object()));
    }
    EXPECT_LT(worstTilt, 20.0f);
    EXPECT_GT(v.object().position().x, startX + 5.0f);  // right is +X
    int onGround = 0;
    for (int i = 0; i < v.wheelCount(); ++i) onGround += v.wheel(i).onGround;
    EXPECT_GE(onGround, 3);
}

}  // namespace
}  // namespace mc
