#pragma once
// Drives the rigid body of its object as a car on four wheels and poses the wheel objects.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastCar.h"

namespace mc {

/// Makes the dynamic `RigidBody` of its object a car (`RaycastCar`) while it is enabled: the wheels
/// are `wheelHubs`, in the order front left, front right, rear left, rear right (the front pair
/// steers, the rear pair drives, each pair shares an anti-roll bar). Every frame it puts each of
/// `wheels` (scene objects, typically children of the body) where its wheel turns and rolls.
/// Disabling it parks the body: it stops dead and the pedals and steering let go. It knows nothing
/// of who drives: a driver calls `setDriveInput`.
class VehicleController : public Behaviour {
public:
    static void describe(ClassBuilder<VehicleController>& c);
    ~VehicleController() override;

    std::vector<Ref<Object>> wheels;  ///< posed like the wheels of `wheelHubs`, in the same order
    std::vector<Vec3> wheelHubs;      ///< wheel centres of the standing car in the object's own frame, units
    float wheelRadius = 0.36f;             ///< units
    float suspensionRestLength = 0.3f;     ///< units
    float suspensionTravel = 0.25f;        ///< units
    float suspensionStiffness = 40.0f;     ///< spring rate per unit of mass
    float suspensionDamping = 4.0f;        ///< damping while a spring extends
    float suspensionCompression = 5.0f;    ///< damping while a spring compresses
    float frictionSlip = 2.2f;             ///< tyre grip
    float rollInfluence = 0.05f;           ///< 0..1; low keeps the body flat, as a low centre of mass
    float antiRoll = 9000.0f;              ///< anti-roll bar force, newtons
    float engineForce = 5200.0f;           ///< newtons at full throttle
    float reverseForce = 2600.0f;          ///< newtons in reverse
    float brakeForce = 10000.0f;           ///< newtons at full brake
    float rollingBrake = 500.0f;           ///< newtons slowing a coasting car
    float maxSpeed = 32.0f;                ///< units per second forwards
    float maxReverseSpeed = 8.0f;          ///< units per second backwards
    float maxSteerDegrees = 32.0f;         ///< full lock at rest, degrees
    float steerAtSpeed = 0.4f;             ///< share of full lock left at `maxSpeed`
    float steerRate = 140.0f;              ///< degrees per second towards the wanted lock
    float steerReturnRate = 220.0f;        ///< degrees per second back to straight
    float throttleRate = 2.5f;             ///< pedal travel per second while pressing
    float throttleReleaseRate = 5.0f;      ///< pedal travel per second while letting go

    /// What the driver asks from now on: `throttle` -1..1 (below 0 brakes, then reverses), `steer`
    /// -1..1 (right positive).
    void setDriveInput(float throttle, float steer);
    /// Forward speed of the body, units per second (0 while it is not driving).
    float forwardSpeed() const;
    /// True while the car is on its body and drives.
    bool driving() const { return car_ != nullptr; }
    /// The number of wheels driving (0 while not driving).
    int wheelCount() const { return car_ ? car_->wheelCount() : 0; }
    /// Wheel `i` (0..wheelCount-1) as of the last physics step.
    CarWheelState wheel(int i) const { return car_->wheel(i); }
    /// The car itself while driving, else null; owned by this controller.
    const RaycastCar* car() const { return car_.get(); }

    void onFixedUpdate() override;
    void onLateUpdate() override;

protected:
    void onDisable() override;
    void onDestroy() override;

private:
    CarSettings settings() const;

    std::unique_ptr<RaycastCar> car_;
    float throttle_ = 0.0f;
    float steer_ = 0.0f;
};

}  // namespace mc
