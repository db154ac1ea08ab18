#pragma once
// Removes its object after a fixed lifetime, or 0.3 s after its first collision, whichever comes
// first.
#include "platform/core/Behaviour.h"

namespace mc::game {

class Destroyy : public Behaviour {
public:
    static void describe(ClassBuilder<Destroyy>& c);

    /// Lifetime in seconds of game clock.
    float timer = 0.0f;

    void onStart() override;
    void onCollisionBegin(const Collision& collision) override;
};

}  // namespace mc::game
