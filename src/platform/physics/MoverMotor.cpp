/*
 * Turns walk velocity, gravity and buffered jumps into one displacement, then corrects the
 * vertical speed from what the move touched. A jump in beginStep depends on the grounding the
 * previous endStep left, so the two must alternate around each move, as step does. Walk velocity
 * never enters the stored vertical speed.
 */
#include "platform/physics/MoverMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace mc {

MoverMotor::MoverMotor(const MoverMotorSettings& settings) : settings_(settings) {}

void MoverMotor::setJumpInput(bool held) {
    // Only a fresh press arms the buffer; releasing early does not cancel it.
    if (held && !jumpHeld_) jumpRequest_ = settings_.jumpBufferTime;
    jumpHeld_ = held;
}

void MoverMotor::setEnabled(bool enabled) {
    if (settings_.enabled == enabled) return;
    settings_.enabled = enabled;
    verticalSpeed_ = 0.0f;
    jumpRequest_ = -1.0f;
    grounded_ = false;
}

void MoverMotor::stop() {
    verticalSpeed_ = 0.0f;
    jumpRequest_ = -1.0f;
    grounded_ = false;
}

void MoverMotor::setMotion(float gravity, float maxFallSpeed, float jumpHeight) {
    settings_.gravity = gravity;
    settings_.maxFallSpeed = maxFallSpeed;
    settings_.jumpHeight = jumpHeight;
}

MoveResult MoverMotor::step(PhysicsWorld& world, MoverId mover, float dt) {
    if (!settings_.enabled || !(dt > 0.0f)) return MoveResult{};
    const MoveResult result = world.move(mover, beginStep(dt));
    endStep(result);
    return result;
}

glm::vec3 MoverMotor::beginStep(float dt) {
    if (!settings_.enabled || !(dt > 0.0f)) return glm::vec3(0.0f);
    if (grounded_ && jumpRequest_ >= 0.0f) {
        // Launch speed that gravity uses up at the jump height: 9.81 and 1 give sqrt(19.62), about
        // 4.43.
        verticalSpeed_ = std::sqrt(2.0f * settings_.gravity * std::max(settings_.jumpHeight, 0.0f));
        jumpRequest_ = -1.0f;
    } else {
        verticalSpeed_ = std::max(verticalSpeed_ - settings_.gravity * dt, -settings_.maxFallSpeed);
    }
    if (jumpRequest_ >= 0.0f) {
        jumpRequest_ -= dt;
        if (jumpRequest_ < 0.0f) jumpRequest_ = -1.0f;
    }
    return (walkVelocity_ + glm::vec3(0.0f, verticalSpeed_, 0.0f)) * dt;
}

// A rising mover never counts as grounded, so floor contact during take-off cannot cancel the
// jump.
void MoverMotor::endStep(const MoveResult& result) {
    if (!settings_.enabled) return;
    // A slope steeper than the limit holds nothing up: the mover keeps falling and slides down it.
    grounded_ = result.standing && verticalSpeed_ <= 0.0f;
    // Gravity restarts from zero next step, still pressing the mover down to find the ground
    // again: about 0.004 units at 9.81 and dt 0.02.
    if (grounded_) verticalSpeed_ = 0.0f;
    if (result.above && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
}

}  // namespace mc
