#pragma once
// An enemy robot with a removal sequence. Its behaviour comes with the enemies; the shared values
// live here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class BasicAI2 : public Behaviour {
public:
    static void describe(ClassBuilder<BasicAI2>&) {}

    /// BasicAI2 enemies killed in this level (first column of the mission-complete table).
    static inline int counter = 0;
    /// A BasicAI2 enemy is dying.
    static inline bool deathbool = false;
};

}  // namespace mc::game
