#pragma once
// Walks the character mover of its object with gravity and a jump, once per physics step.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/MoverMotor.h"

namespace mc {

class PhysicsSystem;

/// Each physics step moves the `CharacterMover` on its object by `inputMove` × `speed`, gravity
/// and the jump. Applies nothing while disabled (flying) or while the mover is disabled.
class CharacterMotor : public Component {
public:
    static void describe(ClassBuilder<CharacterMotor>& c);
    /// Leaves the physics system that lists it, even when it was never created.
    ~CharacterMotor() override;

    float speed = 1.0f;          ///< multiplies `inputMove`
    float jumpHeight = 1.0f;     ///< height of a jump from the ground, world units
    float gravity = 9.81f;       ///< downward acceleration, world units per second²
    float maxFallSpeed = 20.0f;  ///< fastest fall, world units per second

    Vec3 inputMove{0.0f};        ///< walking velocity (world units per second) that behaviours set
    bool inputJump = false;      ///< held jump; raising it jumps once from the ground

    /// True when the last step ended on the ground.
    bool isGrounded() const { return motor_.isGrounded(); }
    /// The motor's own vertical speed, world units per second (up is positive).
    float verticalSpeed() const { return motor_.verticalSpeed(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    /// One physics step of `dt` seconds.
    void step(float dt);

    MoverMotor motor_;
    bool active_ = false;          ///< enabled on an active object, as its hooks last heard
    PhysicsSystem* listedBy_ = nullptr;  ///< the system that lists it (null: not listed)
    std::size_t listIndex_ = 0;
};

}  // namespace mc
