#pragma once
// The car's brake button: the brake light shows while a pointer is pressed on it.
#include "platform/core/Behaviour.h"

namespace mc::game {

class BrakeLiught : public Behaviour {
public:
    static void describe(ClassBuilder<BrakeLiught>& c);

    Ref<Object> brakelight;  ///< shown while the pointer is pressed

    /// A pointer went down on the button (bound to its pointer-down event).
    void pointerPressed();
    /// That pointer came up, wherever it is (bound to the pointer-up event).
    void pointerReleased();
};

}  // namespace mc::game
