#pragma once
// A grabbable object. Its behaviour comes with grab and throw; the shared values live here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class GrableScript : public Behaviour {
public:
    static void describe(ClassBuilder<GrableScript>&) {}

    /// The robot's grab gesture has completed: a grabbable object in reach attaches itself.
    static inline bool GRABB = false;
    /// The carried object is being thrown.
    static inline bool THORRROWW = false;
};

}  // namespace mc::game
