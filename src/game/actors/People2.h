#pragma once
// A civilian's reaction to hits: the player's fire turns it hostile (it faces the player and its
// gun wakes), the tenth shot, a car or a particle kills it, and it is removed 2.7 s after it
// began dying.
#include "platform/core/Behaviour.h"

namespace mc::game {

class People2 : public Behaviour {
public:
    static void describe(ClassBuilder<People2>& c);

    void onStart() override;
    /// Dies on the tenth "Fire" contact, counted before the frame.
    void onUpdate() override;
    /// "Fire": one more shot, and hostile while alive. "car": dies while alive.
    void onTriggerBegin(Collider& other) override;
    /// A particle kills it while alive.
    void onParticleHit(Object& system) override;

    /// Timed sequence: 2.7 s, then the shot count back to 0 and the civilian removed.
    Task Del();

    /// "Fire" contacts received.
    int shots() const { return counter; }

private:
    void turnHostile();
    void die();

    int counter = 0;   // "Fire" contacts received
    bool abc = false;  // dying; set once
    bool delWaiting_ = false;  // a `Del` is waiting for the removal
};

}  // namespace mc::game
