/*
 * Drives a car through fixed physics steps and checks how it behaves on a street: speed, steering,
 * braking, trigger volumes, wheel objects and parking. Each test lays the street, takes the car,
 * then sets the driver's throttle and steer, which stay in force for the steps that follow until
 * they are changed. The results are read back from the controller and its object. A step is 0.02
 * s, so 50 steps make one second. Most checks are ranges, which leaves room for tuning the car.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/CarFixture.h"

namespace mc {
namespace {

class VehicleTest : public CarFixture {};

TEST_F(VehicleTest, FullThrottleFromRestReachesAPlausibleSpeedStraightAhead) {
    street();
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
    street();
    VehicleController& v = car();
    driver().throttle = 1.0f;
    steps(200);
    ASSERT_GT(v.forwardSpeed(), 15.0f);
    const float startX = v.object().position().x;
    driver().steer = 1.0f;
    float worstTilt = 0.0f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        // The tilt is sampled after each step, since a car that nearly rolls and then recovers
        // would look upright at the end.
        worstTilt = std::max(worstTilt, tilt(v.object()));
    }
    EXPECT_LT(worstTilt, 20.0f);
    EXPECT_GT(v.object().position().x, startX + 5.0f);  // right is +X
    int onGround = 0;
    for (int i = 0; i < v.wheelCount(); ++i) onGround += v.wheel(i).onGround;
    // One wheel may be off the ground at the moment of the check.
    EXPECT_GE(onGround, 3);
}

TEST_F(VehicleTest, BrakingFromSpeedStopsTheCarAndHoldingOnReversesIt) {
    street();
    VehicleController& v = car();
    driver().throttle = 1.0f;
    steps(200);
    ASSERT_GT(v.forwardSpeed(), 12.0f);
    // The same negative throttle brakes while the car rolls forward and drives it backwards once
    // it has stopped.
    driver().throttle = -1.0f;
    int stepsToStop = 0;
    // The cap of 500 ends the loop if the car never slows down; the check below then fails instead
    // of the test hanging.
    while (v.forwardSpeed() > 0.5f && stepsToStop < 500) {
        steps(1);
        ++stepsToStop;
    }
    EXPECT_LT(stepsToStop, 200);  // under 4 s from over 12 units per second
    steps(150);
    EXPECT_LT(v.forwardSpeed(), -2.0f);
    EXPECT_GE(v.forwardSpeed(), -v.maxReverseSpeed - 0.5f);
}

TEST_F(VehicleTest, ThePedalAndTheSteeringEaseIn) {
    street();
    VehicleController& v = car();
    steps(20);
    driver().throttle = 1.0f;
    driver().steer = 1.0f;
    steps(2);
    ASSERT_TRUE(v.driving());
    EXPECT_GT(v.car()->pedal(), 0.0f);
    // A pedal that jumped straight to the driver's 1.0 would fail here; 50 steps later it must
    // have arrived.
    EXPECT_LT(v.car()->pedal(), 0.2f);
    EXPECT_GT(v.car()->steerDegrees(), 0.0f);
    EXPECT_LT(v.car()->steerDegrees(), 10.0f);
    steps(50);
    EXPECT_FLOAT_EQ(v.car()->pedal(), 1.0f);
}

TEST_F(VehicleTest, TheCarDrivesOverATriggerVolumeWithoutLosingItsWheels) {
    street();
    Object& zone = object("Zone", Vec3(0.0f, 1.0f, 40.0f));
    BoxCollider& box = zone.add<BoxCollider>();
    box.size = Vec3(10.0f, 4.0f, 10.0f);
    box.isTrigger = true;
    VehicleController& v = car();
    driver().throttle = 1.0f;
    int grounded = 0;
    int inside = 0;
    for (int i = 0; i < 300 && v.object().position().z < 50.0f; ++i) {
        steps(1);
        // The zone is 10 deep around z = 40, so only steps with the car between 35 and 45 count.
        if (std::abs(v.object().position().z - 40.0f) > 5.0f) continue;
        ++inside;
        for (int w = 0; w < v.wheelCount(); ++w) grounded += v.wheel(w).onGround;
    }
    // Without this, a car that never got there would pass the next check as 0 == 0.
    ASSERT_GT(inside, 5);
    EXPECT_EQ(grounded, inside * 4);
    EXPECT_NEAR(v.object().position().y, 0.0f, 0.1f);
}

TEST_F(VehicleTest, WheelObjectsFollowTheirWheels) {
    street();
    VehicleController& v = car();
    driver().throttle = 1.0f;
    steps(100);
    for (int i = 0; i < 4; ++i) {
        const Object& w = *v.wheels[static_cast<std::size_t>(i)].get();
        // Taken into the car's own frame, the offset can be compared with the hub whatever the
        // car's heading.
        const Vec3 local = glm::inverse(v.object().rotation()) * (w.position() - v.object().position());
        EXPECT_NEAR(local.x, v.wheelHubs[static_cast<std::size_t>(i)].x, 0.01f);
        EXPECT_NEAR(local.z, v.wheelHubs[static_cast<std::size_t>(i)].z, 0.05f);
        EXPECT_NEAR(w.position().y, v.wheelRadius, 0.05f);  // standing on the street
    }
    // Rolling forward turns the wheel's top forward.
    const Quat before = v.wheels[2].get()->rotation();
    steps(1);
    const Quat after = v.wheels[2].get()->rotation();
    // The turn made in this one step is applied to an upward vector and seen from the car, so a
    // positive z means the top went forward. This holds while a step turns the wheel by less than
    // half a turn.
    const Vec3 top = glm::inverse(v.object().rotation()) * (after * glm::inverse(before) * Vec3(0, 1, 0));
    EXPECT_GT(top.z, 0.0f);
}

TEST_F(VehicleTest, SwitchingTheControllerOffParksTheBody) {
    street();
    VehicleController& v = car();
    driver().throttle = 1.0f;
    steps(150);
    ASSERT_GT(v.forwardSpeed(), 8.0f);
    v.object().setActive(false);
    steps(1);
    EXPECT_FALSE(v.driving());
    v.object().setActive(true);
    driver().throttle = 0.0f;
    steps(1);
    // The speed from before the switch must not come back with the object.
    EXPECT_LT(speedOf(v), 0.5f);
    const Vec3 parked = v.object().position();
    steps(50);
    EXPECT_LT(glm::length(v.object().position() - parked), 0.2f);
}

}  // namespace
}  // namespace mc
