#include "platform/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace mc {

CharacterMotor::CharacterMotor(const CharacterMotorSettings& settings) : settings_(settings) {}

void CharacterMotor::setJumpInput(bool held) {
    if (held && !jumpHeld_) jumpRequest_ = settings_.jumpBufferTime;
    jumpHeld_ = held;
}

void CharacterMotor::setEnabled(bool enabled) {
    if (settings_.enabled == enabled) return;
    settings_.enabled = enabled;
    verticalSpeed_ = 0.0f;
    jumpRequest_ = -1.0f;
    grounded_ = false;
}

MoveResult CharacterMotor::step(PhysicsWorld& world, MoverId mover, float dt) {
    if (!settings_.enabled || !(dt > 0.0f)) return MoveResult{};
    if (grounded_ && jumpRequest_ >= 0.0f) {
        verticalSpeed_ = std::sqrt(2.0f * settings_.gravity * std::max(settings_.jumpHeight, 0.0f));
        jumpRequest_ = -1.0f;
    } else {
        verticalSpeed_ = std::max(verticalSpeed_ - settings_.gravity * dt, -settings_.maxFallSpeed);
    }
    if (jumpRequest_ >= 0.0f) {
        jumpRequest_ -= dt;
        if (jumpRequest_ < 0.0f) jumpRequest_ = -1.0f;
    }

    const glm::vec3 velocity = walkVelocity_ + glm::vec3(0.0f, verticalSpeed_, 0.0f);
    const MoveResult result = world.move(mover, velocity * dt);
    grounded_ = result.grounded && verticalSpeed_ <= 0.0f;
    if (grounded_) verticalSpeed_ = 0.0f;
    if (result.above && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    return result;
}

}  // namespace mc
