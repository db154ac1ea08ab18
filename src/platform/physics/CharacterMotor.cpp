#include "platform/physics/CharacterMotor.h"

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsSystem.h"

namespace mc {

void CharacterMotor::describe(ClassBuilder<CharacterMotor>& c) {
    c.field("speed", &CharacterMotor::speed)
        .field("jumpHeight", &CharacterMotor::jumpHeight)
        .field("gravity", &CharacterMotor::gravity)
        .field("maxFallSpeed", &CharacterMotor::maxFallSpeed);
}

CharacterMotor::~CharacterMotor() {
    if (listedBy_) listedBy_->release(*this);
}

void CharacterMotor::step(float dt) {
    // A disabled mover means the body is meant to pass through the world where code puts it
    // (roars, jumps): walking or pulling it down then would drop it through the ground.
    CharacterMover* mover = object().get<CharacterMover>();
    if (!mover || !mover->isActiveAndEnabled()) return;
    motor_.setMotion(gravity, maxFallSpeed, jumpHeight);
    motor_.setWalkVelocity(inputMove * speed);
    motor_.setJumpInput(inputJump);
    const Vec3 displacement = motor_.beginStep(dt);
    motor_.endStep(mover->move(displacement));
}

void CharacterMotor::onEnable() {
    active_ = true;
    motor_.setEnabled(true);
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->refresh(*this);
}

void CharacterMotor::onDisable() {
    active_ = false;
    motor_.setEnabled(false);
}

void CharacterMotor::onDestroy() {
    if (PhysicsSystem* s = stage().system<PhysicsSystem>()) s->release(*this);
}

}  // namespace mc
