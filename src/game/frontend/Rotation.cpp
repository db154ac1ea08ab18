/*
 * Scales the turn by the frame time, so the spin does not depend on the frame rate: a rate of 2 at
 * scale 25 turns 50 degrees in a second.
 */
#include "game/frontend/Rotation.h"

#include "platform/core/Clock.h"

namespace mc::game {

void Rotation::describe(ClassBuilder<Rotation>& c) {
    c.field("RotateAmount", &Rotation::RotateAmount).field("forwardSpeed", &Rotation::forwardSpeed);
}

void Rotation::onUpdate() { object().rotate(forwardSpeed * RotateAmount * clock().deltaTime(), Space::Self); }

}  // namespace mc::game
