#pragma once
// The robot's shell launcher. Its behaviour comes with the weapons; the shared value lives here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class TankShooting : public Behaviour {
public:
    static void describe(ClassBuilder<TankShooting>&) {}

    /// The player has failed; the shell launcher must stop.
    static inline bool whengameover = false;
};

}  // namespace mc::game
