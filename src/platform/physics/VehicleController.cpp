/*
 * Runs a `RaycastCar` on the object's rigid body and copies its wheel poses to scene objects. Each
 * fixed update checks the body, builds or replaces the car if needed, then passes on the stored
 * driver input; each late update poses the wheels. The tuning fields are copied when a car is
 * built, so changing one later has no effect until the next build. `car_` being null is the whole
 * meaning of not driving.
 */
#include "platform/physics/VehicleController.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace mc {

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
    c.field("wheels", &VehicleController::wheels)
        .field("wheelHubs", &VehicleController::wheelHubs)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionTravel", &VehicleController::suspensionTravel)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("antiRoll", &VehicleController::antiRoll)
        .field("engineForce", &VehicleController::engineForce)
        .field("reverseForce", &VehicleController::reverseForce)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("rollingBrake", &VehicleController::rollingBrake)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("maxSteerDegrees", &VehicleController::maxSteerDegrees)
        .field("steerAtSpeed", &VehicleController::steerAtSpeed)
        .field("steerRate", &VehicleController::steerRate)
        .field("steerReturnRate", &VehicleController::steerReturnRate)
        .field("throttleRate", &VehicleController::throttleRate)
        .field("throttleReleaseRate", &VehicleController::throttleReleaseRate);
}

VehicleController::~VehicleController() = default;

CarSettings VehicleController::settings() const {
    // Copies field by field, so a setting added to `CarSettings` keeps its default here until it
    // is also given a field and a line in this method.
    CarSettings s;
    s.wheelRadius = wheelRadius;
    s.suspensionRestLength = suspensionRestLength;
    s.suspensionTravel = suspensionTravel;
    s.suspensionStiffness = suspensionStiffness;
    s.suspensionDamping = suspensionDamping;
    s.suspensionCompression = suspensionCompression;
    s.frictionSlip = frictionSlip;
    s.rollInfluence = rollInfluence;
    s.antiRoll = antiRoll;
    s.engineForce = engineForce;
    s.reverseForce = reverseForce;
    s.brakeForce = brakeForce;
    s.rollingBrake = rollingBrake;
    s.maxSpeed = maxSpeed;
    s.maxReverseSpeed = maxReverseSpeed;
    s.maxSteerDegrees = maxSteerDegrees;
    s.steerAtSpeed = steerAtSpeed;
    s.steerRate = steerRate;
    s.steerReturnRate = steerReturnRate;
    s.throttleRate = throttleRate;
    s.throttleReleaseRate = throttleReleaseRate;
    return s;
}

void VehicleController::setDriveInput(float throttle, float steer) {
    // Stored as given and reused at every fixed update until the next call or until the controller
    // is disabled.
    throttle_ = throttle;
    steer_ = steer;
}

float VehicleController::forwardSpeed() const { return car_ ? car_->forwardSpeed() : 0.0f; }

void VehicleController::onFixedUpdate() {
    PhysicsSystem* physics = stage().system<PhysicsSystem>();
    const RigidBody* body = object().get<RigidBody>();
    // Losing the system or an enabled body drops the car but keeps the stored input, so a car
    // built later starts easing towards it.
    if (!physics || !body || !body->isActiveAndEnabled()) {
        car_.reset();
        return;
    }
    const BodyId id = physics->bodyOf(*body);
    PhysicsWorld& world = physics->physics();
    if (!world.isValid(id) || world.motion(id) == BodyMotion::Static) {
        car_.reset();
        return;
    }
    // A recreated body may have a new id or leave the old car unusable. The explicit reset
    // matters: `make_unique` would otherwise build the new car while the old one still had its
    // wheels in the world.
    if (!car_ || car_->chassis() != id || !car_->usable()) {
        car_.reset();
        std::vector<CarWheel> hubs;
        hubs.reserve(wheelHubs.size());
        // The order of `wheelHubs` decides the role: indices 0 and 1 are the front wheels, which
        // steer, and the rest are rear wheels, which drive.
        for (std::size_t i = 0; i < wheelHubs.size(); ++i) hubs.push_back({wheelHubs[i], i < 2});
        car_ = std::make_unique<RaycastCar>(world, id, settings(), hubs);
    }
    // The input goes in first because `update` eases the pedal and steering towards it.
    car_->setInput(throttle_, steer_);
    car_->update(clock().deltaTime());
}

void VehicleController::onLateUpdate() {
    if (!car_) return;
    // The two lists may differ in length: four hubs with three wheel objects pose only the first
    // three. An empty reference is skipped without shifting the others, as the index pairs object
    // and hub.
    const int n = std::min(car_->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i) {
        Object* wheelObject = wheels[static_cast<std::size_t>(i)].get();
        if (!wheelObject) continue;
        const CarWheelState s = car_->wheel(i);
        // The car reports world poses, so these are set as world values even when the wheel is a
        // child of the moving body.
        wheelObject->setPosition(s.position);
        wheelObject->setRotation(s.rotation);
    }
}

void VehicleController::onDisable() {
    throttle_ = steer_ = 0.0f;
    // Parking must come before the reset, since destroying the car leaves the body's motion as it
    // is and the body would roll on. The cleared input keeps a re-enabled car from resuming the
    // old throttle.
    if (car_) car_->park();
    car_.reset();
}

// Only takes the car off the body, without parking it; the car borrows the physics world and must
// not outlive it.
void VehicleController::onDestroy() { car_.reset(); }

}  // namespace mc
