#pragma once
// A car on a dynamic body of a physics world: wheels cast down from the body, springs, tyre grip,
// an engine, brakes and steering that ease towards what the driver asks, and anti-roll bars.
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

class btRaycastVehicle;
class btRigidBody;
struct btVehicleRaycaster;

namespace mc {

class PhysicsWorld;

/// How a car drives. Forces in newtons, lengths in world units, rates per second.
struct CarSettings {
    float wheelRadius = 0.36f;           ///< world units
    float suspensionRestLength = 0.3f;   ///< spring length at rest, world units
    float suspensionTravel = 0.25f;      ///< how far a spring may compress, world units
    float suspensionStiffness = 40.0f;   ///< spring rate per unit of mass
    float suspensionDamping = 4.0f;      ///< damping while the spring extends
    float suspensionCompression = 5.0f;  ///< damping while the spring compresses
    float frictionSlip = 2.2f;           ///< tyre grip; higher holds the road harder
    float rollInfluence = 0.05f;         ///< 0..1: how much side grip tips the body (low: a low centre of mass)
    float antiRoll = 9000.0f;            ///< anti-roll bar force per unit of spring difference, newtons
    float engineForce = 5200.0f;         ///< drive force at full throttle, newtons
    float reverseForce = 2600.0f;        ///< drive force in reverse, newtons
    float brakeForce = 10000.0f;         ///< braking force at full pedal, newtons
    float rollingBrake = 500.0f;         ///< braking force that slows a coasting car, newtons
    float maxSpeed = 32.0f;              ///< no drive force above this forward speed, units per second
    float maxReverseSpeed = 8.0f;        ///< no drive force above this backward speed
    float maxSteerDegrees = 32.0f;       ///< front wheels' full lock at rest, degrees
    float steerAtSpeed = 0.4f;           ///< share of full lock left at `maxSpeed`
    float steerRate = 140.0f;            ///< how fast the wheels turn towards the wanted lock, degrees per second
    float steerReturnRate = 220.0f;      ///< how fast they come back to straight
    float throttleRate = 2.5f;           ///< how fast the pedal moves towards what is asked, full travel per second
    float throttleReleaseRate = 5.0f;    ///< how fast it lets go
};

/// One wheel: its hub in the body's own frame (origin and axes of its object).
struct CarWheel {
    glm::vec3 hub{0.0f};  ///< wheel centre while the car stands on level ground, object-local units
    bool front = false;   ///< steers; the rear wheels drive
};

/// What a wheel does after a step.
struct CarWheelState {
    glm::vec3 position{0.0f};                    ///< world position of the wheel centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation: the body's, then steering, then spin
    bool onGround = false;                       ///< the wheel's ray found solid ground
    glm::vec3 contact{0.0f};                     ///< where it touches the ground (world), when on the ground
    float slip = 0.0f;                           ///< 0 gripping .. 1 sliding freely (sideways, spinning or locked by a hard brake)
};

/// A car on body `chassis` of `world`; borrows both and must go before either. Forward is the
/// body's +Z, up its +Y, right its +X.
class RaycastCar {
public:
    /// Puts the car's wheels under `chassis` (a dynamic body). The body stays awake while it drives.
    RaycastCar(PhysicsWorld& world, BodyId chassis, const CarSettings& settings, const std::vector<CarWheel>& wheels);
    /// Takes the wheels out of the world; leaves the body as it is (if it is still there).
    ~RaycastCar();
    RaycastCar(const RaycastCar&) = delete;
    RaycastCar& operator=(const RaycastCar&) = delete;

    /// The body the car drives.
    BodyId chassis() const { return chassis_; }
    /// True while the body is the one the car was built on and is in the world.
    bool usable() const;

    /// What the driver asks until told otherwise: `throttle` -1..1 (forward; below 0 brakes, then
    /// reverses once the car has stopped), `steer` -1..1 (right positive).
    void setInput(float throttle, float steer);
    /// Eases the pedal and the steering towards the input over `dt` seconds and applies them; call
    /// before every world step.
    void update(float dt);
    /// Stops the body dead and lets go of pedals and steering.
    void park();

    /// Speed along the body's forward axis, units per second (negative backwards).
    float forwardSpeed() const;
    /// The eased pedal, -1..1.
    float pedal() const { return pedal_; }
    /// The eased steering angle, degrees (right positive).
    float steerDegrees() const { return steerDegrees_; }
    /// The number of wheels.
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    /// Wheel `i` as of the last step (0..wheelCount-1).
    CarWheelState wheel(int i) const;

private:
    PhysicsWorld& world_;
    BodyId chassis_;
    btRigidBody* body_ = nullptr;
    CarSettings settings_;
    std::vector<CarWheel> wheels_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float throttleInput_ = 0.0f;
    float steerInput_ = 0.0f;
    float pedal_ = 0.0f;
    float steerDegrees_ = 0.0f;
    bool reversing_ = false;
    float brakeSlip_ = 0.0f;  // 0..1: how far a hard brake at speed locks the wheels
};

}  // namespace mc
