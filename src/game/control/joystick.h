#pragma once
// The lion's on-screen touch joystick. Its behaviour comes with locomotion; the shared values live
// here now.
#include "platform/core/Behaviour.h"

namespace mc::game {

class joystick : public Behaviour {
public:
    static void describe(ClassBuilder<joystick>&) {}

    /// A special move plays: clip changes freeze and the running sounds stop.
    static inline bool joyR = false;
    /// Index into `player` of the driven body.
    static inline int a = 0;
    /// The stick is held; shared by every joystick of this class.
    static inline bool isJoyStickTouched = false;
    /// The sprint blur is on.
    static inline bool BlurEffectON = false;
};

}  // namespace mc::game
