#pragma once
// An enemy with an animator and a health number. Its behaviour comes with the enemies; the shared
// value lives here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class EnmyLife : public Behaviour {
public:
    static void describe(ClassBuilder<EnmyLife>&) {}

    /// EnmyLife enemies killed; nothing decides by it.
    static inline int Counter = 0;
};

}  // namespace mc::game
