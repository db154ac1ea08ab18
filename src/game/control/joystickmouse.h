#pragma once
// The mouse-and-touch joystick. Its behaviour comes with the joystick variants; the shared values
// live here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class joystickmouse : public Behaviour {
public:
    static void describe(ClassBuilder<joystickmouse>&) {}

    /// A special move plays; the joystick must not replace its clip (written with joystick::joyR).
    static inline bool joyR = false;
    /// Index of the driven body.
    static inline int a = 0;
};

}  // namespace mc::game
