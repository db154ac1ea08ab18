#pragma once
// The main menu's script. Its operations come with the main menu; the shared values live here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class MainmenuScript : public Behaviour {
public:
    static void describe(ClassBuilder<MainmenuScript>&) {}

    /// The form number of the player's current form (0 lion, 1 robot, 2 car).
    static inline int MorvikINT = 0;
    /// Build index of the gameplay scene chosen in the main menu.
    static inline int count = 0;
};

}  // namespace mc::game
