/*
 * Computes the position afresh each frame from the start point and a sine of scene time, so no
 * error builds up.
 */
#include "game/frontend/GlowButton.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace mc::game {

void GlowButton::describe(ClassBuilder<GlowButton>& c) {
    c.field("Move", &GlowButton::Move)
        .field("MoveVector", &GlowButton::MoveVector)
        .field("MoveRange", &GlowButton::MoveRange)
        .field("MoveSpeed", &GlowButton::MoveSpeed);
}

void GlowButton::onStart() {
    bounceObject = this;
    startPosition = object().position();
}

void GlowButton::onUpdate() {
    if (!Move) return;
    const float t = static_cast<float>(clock().timeSinceSceneLoad());
    // The length of MoveVector scales the swing too. With the defaults the object peaks 2 units up
    // after about 3.14 s.
    need(bounceObject).object().setPosition(startPosition + MoveVector * (MoveRange * std::sin(t * MoveSpeed)));
}

}  // namespace mc::game
