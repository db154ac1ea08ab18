#pragma once
// A melee enemy. Its behaviour comes with the enemies; the shared value lives here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class EnemyPuch : public Behaviour {
public:
    static void describe(ClassBuilder<EnemyPuch>&) {}

    /// EnemyPuch enemies killed (second column of the mission-complete table).
    static inline int counter = 0;
};

}  // namespace mc::game
