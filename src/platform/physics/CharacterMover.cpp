#include "platform/physics/CharacterMover.h"

#include <algorithm>

#include "platform/core/Stage.h"
#include "platform/physics/PhysicsSystem.h"

namespace mc {

void CharacterMover::describe(ClassBuilder<CharacterMover>& c) {
    c.field<Vec3>("center", &CharacterMover::center)
        .field<int>("mask", &CharacterMover::mask)
        .field("height", &CharacterMover::height)
        .field("radius", &CharacterMover::radius)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .field("skinWidth", &CharacterMover::skinWidth);
}

CharacterMover::CharacterMover() { center = Vec3(0.0f, 1.0f, 0.0f); }

CharacterMover::~CharacterMover() {
    // Before the collider's own destructor, which no longer knows it was a mover.
    if (listedBy_) listedBy_->forget(*this);
}

MoveResult CharacterMover::move(Vec3 displacement) {
    // Found once: the first move lists the mover with its system, which it then keeps.
    PhysicsSystem* s = listedBy_ ? listedBy_ : stage().system<PhysicsSystem>();
    if (!s) {
        object().setPosition(object().position() + displacement);
        MoveResult result;
        result.moved = displacement;
        return result;
    }
    const MoveResult result = s->move(*this, displacement);
    grounded_ = result.grounded;
    return result;
}

void CharacterMover::setCenter(Vec3 centre) {
    center = centre;
    if (PhysicsSystem* s = listedBy_ ? listedBy_ : stage().system<PhysicsSystem>()) s->refresh(*this);
}

ShapeSettings CharacterMover::shape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    return ShapeSettings::capsule(radius * std::max(s.x, s.z), height * s.y, center * scale);
}

}  // namespace mc
