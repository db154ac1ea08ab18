#include "platform/physics/RaycastCar.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObjects.h"
#include "platform/physics/PhysicsWorld.h"

namespace mc {

namespace {

using phys::toBt;
using phys::toGlm;

/// Finds the ground under a wheel: the closest solid collider the car may touch. Triggers, the car
/// itself and what belongs to it are looked through (Bullet's own caster gives up at a trigger,
/// and the car would drop its wheel there).
class SolidGroundRaycaster final : public btVehicleRaycaster {
public:
    SolidGroundRaycaster(btDynamicsWorld& world, const btRigidBody& self)
        : world_(world), self_(self), fixed_(0.0f, nullptr, nullptr) {
        fixed_.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback callback(from, to, self_);
        if (const btBroadphaseProxy* proxy = self_.getBroadphaseHandle()) {
            callback.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            callback.m_collisionFilterMask = proxy->m_collisionFilterMask;
        }
        // The default convex cast wanders on large boxes (a street); this one stays on the face.
        callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        // The vehicle pushes against what it stands on; what is not a rigid body stands still.
        const btRigidBody* ground = btRigidBody::upcast(callback.m_collisionObject);
        return ground ? const_cast<btRigidBody*>(ground) : &fixed_;
    }

private:
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, const btRigidBody& self)
            : ClosestRayResultCallback(from, to), self(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object == &self) return false;
            if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
            const phys::ColliderRecord* record = phys::recordOf(object);
            const phys::ColliderRecord* own = phys::recordOf(&self);
            if (record && record->trigger) return false;
            if (record && own && !phys::mayTouch(*record, *own)) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const btRigidBody& self;
    };

    btDynamicsWorld& world_;
    const btRigidBody& self_;
    btRigidBody fixed_;  // stands for ground that is no rigid body (a character's capsule)
};

/// Moves `value` towards `target` by at most `step`.
float approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

constexpr float kStopped = 0.5f;  // units per second: slower than this counts as standing still
constexpr float kLockingSpeed = 8.0f;  // units per second from which a full brake slides fully

}  // namespace

RaycastCar::RaycastCar(PhysicsWorld& world, BodyId chassis, const CarSettings& settings,
                       const std::vector<CarWheel>& wheels)
    : world_(world), chassis_(chassis), settings_(settings), wheels_(wheels) {
    body_ = world.bulletBody(chassis);
    assert(body_);
    btDiscreteDynamicsWorld& bullet = world.bulletWorld();
    raycaster_ = std::make_unique<SolidGroundRaycaster>(bullet, *body_);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = settings.suspensionStiffness;
    tuning.m_suspensionDamping = settings.suspensionDamping;
    tuning.m_suspensionCompression = settings.suspensionCompression;
    tuning.m_frictionSlip = settings.frictionSlip;
    tuning.m_maxSuspensionTravelCm = settings.suspensionTravel * 100.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body_, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    body_->setActivationState(DISABLE_DEACTIVATION);

    // The wheels hang from the body's centre of mass, which Bullet's body frame sits on.
    const glm::vec3 com = glm::inverse(world.rotation(chassis)) * (world.centreOfMass(chassis) - world.position(chassis));
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);
    // Standing, the springs carry the body and give by `sag`: the hubs are where they stand.
    const float perWheel = std::max(settings.suspensionStiffness, 1.0f) * static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
    const float sag = std::min(glm::length(world.gravity()) / perWheel, settings.suspensionTravel);
    for (const CarWheel& w : wheels_) {
        const glm::vec3 hardPoint = w.hub - com + glm::vec3(0.0f, settings.suspensionRestLength - sag, 0.0f);
        btWheelInfo& info = vehicle_->addWheel(toBt(hardPoint), down, axle, settings.suspensionRestLength,
                                               settings.wheelRadius, tuning, w.front);
        info.m_rollInfluence = settings.rollInfluence;
    }
    vehicle_->resetSuspension();
    bullet.addAction(vehicle_.get());
}

RaycastCar::~RaycastCar() {
    world_.bulletWorld().removeAction(vehicle_.get());
    if (usable()) body_->forceActivationState(ACTIVE_TAG);
}

bool RaycastCar::usable() const {
    return world_.isValid(chassis_) && world_.bulletBody(chassis_) == body_ && world_.isEnabled(chassis_);
}

void RaycastCar::setInput(float throttle, float steer) {
    throttleInput_ = std::clamp(std::isfinite(throttle) ? throttle : 0.0f, -1.0f, 1.0f);
    steerInput_ = std::clamp(std::isfinite(steer) ? steer : 0.0f, -1.0f, 1.0f);
}

float RaycastCar::forwardSpeed() const {
    const btVector3 forward = body_->getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(body_->getLinearVelocity().dot(forward));
}

void RaycastCar::update(float dt) {
    if (!(dt > 0.0f)) return;
    const float speed = forwardSpeed();
    const bool kinematic = world_.isKinematic(chassis_);

    // The pedal moves towards what is asked, and lets go faster than it presses.
    const bool pressing = std::abs(throttleInput_) > std::abs(pedal_) && throttleInput_ * pedal_ >= 0.0f;
    pedal_ = approach(pedal_, throttleInput_, (pressing ? settings_.throttleRate : settings_.throttleReleaseRate) * dt);

    // Less lock at speed, so that a full turn at speed bends the path instead of spinning the car.
    const float share = std::clamp(std::abs(speed) / std::max(settings_.maxSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = settings_.maxSteerDegrees * (1.0f - share * (1.0f - settings_.steerAtSpeed));
    const float wanted = steerInput_ * lock;
    const bool returning = std::abs(wanted) < std::abs(steerDegrees_) || wanted * steerDegrees_ < 0.0f;
    steerDegrees_ = approach(steerDegrees_, wanted, (returning ? settings_.steerReturnRate : settings_.steerRate) * dt);

    // Forward pedal: drive, or brake a car rolling backwards. Back pedal: brake a car moving
    // forwards, then reverse once it stands.
    if (pedal_ < 0.0f && speed <= kStopped) reversing_ = true;
    if (pedal_ > 0.0f || speed > kStopped) reversing_ = reversing_ && pedal_ < 0.0f && speed <= kStopped;
    float drive = 0.0f;
    float brake = settings_.rollingBrake;
    if (pedal_ > 0.0f) {
        brake = 0.0f;
        if (speed < -kStopped) brake = pedal_ * settings_.brakeForce;
        else if (speed < settings_.maxSpeed) drive = pedal_ * settings_.engineForce;
    } else if (pedal_ < 0.0f) {
        brake = 0.0f;
        if (!reversing_) brake = -pedal_ * settings_.brakeForce;
        else if (speed > -settings_.maxReverseSpeed) drive = pedal_ * settings_.reverseForce;
    }
    if (kinematic) drive = brake = 0.0f;
    // A hard brake at speed locks the wheels: they slide as much as they brake.
    const float locked = std::clamp((brake - settings_.rollingBrake) / std::max(settings_.brakeForce, 1.0f), 0.0f, 1.0f);
    brakeSlip_ = locked * std::clamp((std::abs(speed) - kStopped) / kLockingSpeed, 0.0f, 1.0f);

    int driven = 0;
    for (const CarWheel& w : wheels_) driven += w.front ? 0 : 1;
    const float steerRad = glm::radians(steerDegrees_);
    const float brakeImpulse = brake * dt / static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
    // The springs may carry the body many times over; its mass may change while it drives.
    const float maxSpring = 10.0f * world_.mass(chassis_) * std::max(glm::length(world_.gravity()), 1.0f);
    for (int i = 0; i < wheelCount(); ++i) {
        vehicle_->getWheelInfo(i).m_maxSuspensionForce = maxSpring;
        const bool front = wheels_[static_cast<std::size_t>(i)].front;
        vehicle_->setSteeringValue(front ? steerRad : 0.0f, i);
        vehicle_->applyEngineForce(front || driven == 0 ? 0.0f : drive / static_cast<float>(driven), i);
        vehicle_->setBrake(brakeImpulse, i);
    }
    if (kinematic) return;

    // Anti-roll bars: a spring compressed more than its partner on the same axle lifts its side
    // and pulls the other down.
    const btVector3 up = body_->getWorldTransform().getBasis().getColumn(1);
    const btVector3 centre = body_->getCenterOfMassPosition();
    const float travel = std::max(settings_.suspensionTravel, 0.01f);
    for (int i = 0; i + 1 < wheelCount(); i += 2) {
        const btWheelInfo& a = vehicle_->getWheelInfo(i);
        const btWheelInfo& b = vehicle_->getWheelInfo(i + 1);
        auto compression = [&](const btWheelInfo& w) {
            if (!w.m_raycastInfo.m_isInContact) return 0.0f;
            return std::clamp((settings_.suspensionRestLength - w.m_raycastInfo.m_suspensionLength) / travel, -1.0f, 1.0f);
        };
        const float force = (compression(a) - compression(b)) * settings_.antiRoll;
        if (a.m_raycastInfo.m_isInContact) body_->applyForce(up * force, a.m_raycastInfo.m_hardPointWS - centre);
        if (b.m_raycastInfo.m_isInContact) body_->applyForce(up * -force, b.m_raycastInfo.m_hardPointWS - centre);
    }
    body_->activate(true);
}

void RaycastCar::park() {
    throttleInput_ = steerInput_ = pedal_ = steerDegrees_ = brakeSlip_ = 0.0f;
    reversing_ = false;
    for (int i = 0; i < wheelCount(); ++i) {
        vehicle_->applyEngineForce(0.0f, i);
        vehicle_->setSteeringValue(0.0f, i);
        vehicle_->setBrake(0.0f, i);
    }
    // The body may already be out of the world (its object went inactive): it keeps what is set.
    if (world_.isValid(chassis_) && world_.bulletBody(chassis_) == body_) {
        world_.setLinearVelocity(chassis_, glm::vec3(0.0f));
        world_.setAngularVelocityRad(chassis_, glm::vec3(0.0f));
    }
}

CarWheelState RaycastCar::wheel(int i) const {
    assert(i >= 0 && i < wheelCount());
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    CarWheelState s;
    const btTransform& chassis = body_->getWorldTransform();
    const btVector3 hub = info.m_raycastInfo.m_hardPointWS +
                          info.m_raycastInfo.m_wheelDirectionWS * info.m_raycastInfo.m_suspensionLength;
    s.position = toGlm(hub);
    // Bullet's own wheel frame is a mirror image; build a proper turn: steer about up, then roll
    // about the axle (forward motion turns the top of the wheel forward).
    const glm::quat body = toGlm(chassis.getRotation());
    const glm::quat steer = glm::angleAxis(static_cast<float>(info.m_steering), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat roll = glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1.0f, 0.0f, 0.0f));
    s.rotation = glm::normalize(body * steer * roll);
    s.onGround = info.m_raycastInfo.m_isInContact && info.m_raycastInfo.m_groundObject != nullptr;
    if (s.onGround) s.contact = toGlm(info.m_raycastInfo.m_contactPointWS);
    // Sideways or spinning (the tyre model's own measure), or locked by the brake.
    const float sliding = std::max(1.0f - static_cast<float>(info.m_skidInfo), brakeSlip_);
    s.slip = s.onGround ? std::clamp(sliding, 0.0f, 1.0f) : 0.0f;
    return s;
}

}  // namespace mc
