#pragma once
// Spins its object at a constant rate about its own axes.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace mc::game {

class Rotation : public Behaviour {
public:
    static void describe(ClassBuilder<Rotation>& c);

    /// Rates about the object's own x, y and z; times `forwardSpeed` they are degrees per second.
    Vec3 RotateAmount{0.0f};
    /// Scale applied to `RotateAmount`.
    float forwardSpeed = 25.0f;

    void onUpdate() override;
};

}  // namespace mc::game
