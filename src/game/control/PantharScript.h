#pragma once
// Climb and descend buttons (or the keys Space and P) that lift the flying horse while held,
// with a particle effect, and the named axes that move it, in the axes of this behaviour's own
// object. No height limits.
#include "platform/core/Behaviour.h"

namespace mc::game {

class PantharScript : public Behaviour {
public:
    static void describe(ClassBuilder<PantharScript>& c);

    Ref<Object> Robot;           ///< the body that is moved, with its character mover
    Ref<Object> flyuppartcile;  ///< effect shown while the climb or the descend button is held

    void onUpdate() override;

    /// The climb button went down.
    void OperPress();
    /// The climb button came up.
    void OperRelesase();
    /// The descend button went down.
    void NichayPress();
    /// The descend button came up.
    void NichayRelesase();

private:
    bool operr = false;
    bool nichay = false;
};

}  // namespace mc::game
