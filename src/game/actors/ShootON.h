#pragma once
// A trigger zone that sets the shared fire flag of the EnemyShoot guns while the player is inside
// it. Every zone writes the one flag: leaving any zone silences every such gun.
#include "platform/core/Behaviour.h"

namespace mc::game {

class ShootON : public Behaviour {
public:
    static void describe(ClassBuilder<ShootON>&) {}

    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;
};

}  // namespace mc::game
