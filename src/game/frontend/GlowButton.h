#pragma once
// Bobs its object back and forth along a direction around where it started, by the game clock's
// time since the scene was loaded.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc::game {

class GlowButton : public Behaviour {
public:
    static void describe(ClassBuilder<GlowButton>& c);

    /// The object bobs only while this is true.
    bool Move = true;
    /// Direction of the bob (world).
    Vec3 MoveVector{0.0f, 1.0f, 0.0f};
    /// Amplitude of the bob, world units.
    float MoveRange = 2.0f;
    /// Angular rate of the bob, radians per second.
    float MoveSpeed = 0.5f;

    void onStart() override;
    void onUpdate() override;

private:
    Ref<GlowButton> bounceObject;  // the behaviour whose object moves: itself
    Vec3 startPosition{0.0f};      // world position at the start
};

}  // namespace mc::game
