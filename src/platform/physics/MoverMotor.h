#pragma once
// Walks one capsule character mover on the ground: gravity, the walk velocity its owner sets and
// a jump. Flying code disables it; a disabled motor moves nothing.
#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace mc {

class PhysicsWorld;

/// What a mover motor is made from.
struct MoverMotorSettings {
    float gravity = 9.81f;        ///< downward acceleration, world units per second²
    float maxFallSpeed = 20.0f;   ///< fastest fall, world units per second
    float jumpHeight = 1.0f;      ///< height of a jump from the ground, world units
    float jumpBufferTime = 0.2f;  ///< a jump pressed this long before landing still happens, seconds
    bool enabled = true;
};

/// Drives one mover each fixed step. Plain class; the caller passes the world and mover each step,
/// or makes the move itself between `beginStep` and `endStep`.
class MoverMotor {
public:
    /// A motor at rest.
    explicit MoverMotor(const MoverMotorSettings& settings = {});

    /// Horizontal (and any vertical) walking velocity, world units per second, until changed.
    void setWalkVelocity(glm::vec3 velocity) { walkVelocity_ = velocity; }
    /// The walking velocity set last.
    glm::vec3 walkVelocity() const { return walkVelocity_; }
    /// Holds or releases the jump input; pressing it jumps once when grounded (holding does not repeat).
    void setJumpInput(bool held);
    /// True while the jump input is held.
    bool jumpInput() const { return jumpHeld_; }
    /// Enables or disables the motor; disabling also forgets the fall speed.
    void setEnabled(bool enabled);
    /// Forgets the fall and any pressed jump, as for a body just put somewhere new.
    void stop();
    /// True unless disabled.
    bool isEnabled() const { return settings_.enabled; }
    /// True when the last step ended on ground within the mover's slope limit.
    bool isGrounded() const { return grounded_; }
    /// The motor's own vertical speed, world units per second (up is positive).
    float verticalSpeed() const { return verticalSpeed_; }
    /// The settings in use.
    const MoverMotorSettings& settings() const { return settings_; }
    /// Gravity, fall speed and jump height from now on (the enabled flag is kept).
    void setMotion(float gravity, float maxFallSpeed, float jumpHeight);

    /// One fixed step of `dt` seconds: moves `mover` of `world` by gravity, jump and walk.
    /// A disabled motor does nothing and returns an empty result.
    MoveResult step(PhysicsWorld& world, MoverId mover, float dt);
    /// The first half of a step of `dt` seconds: the displacement to move by, world units (zero
    /// when disabled). The caller moves the mover and hands the result to `endStep`.
    glm::vec3 beginStep(float dt);
    /// The second half of a step: what the move touched decides grounding and the vertical speed.
    void endStep(const MoveResult& result);

private:
    MoverMotorSettings settings_;
    glm::vec3 walkVelocity_{0.0f};
    float verticalSpeed_ = 0.0f;
    bool jumpHeld_ = false;
    float jumpRequest_ = -1.0f;  ///< seconds left of a pressed jump; < 0 when none
    bool grounded_ = false;
};

}  // namespace mc
