#pragma once
// An enemy gun that fires while the player is in its zone. Its behaviour comes with the enemy
// shooters; the shared value lives here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class EnemyShoot : public Behaviour {
public:
    static void describe(ClassBuilder<EnemyShoot>&) {}

    /// The player is inside the zone that makes the EnemyShoot guns fire.
    static inline bool chalao = false;
};

}  // namespace mc::game
