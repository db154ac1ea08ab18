#pragma once
// Climb and descend buttons that lift a flying body between two heights while held, and the
// named axes that move it, in the axes of this behaviour's own object.
#include "platform/core/Behaviour.h"

namespace mc::game {

class Shark : public Behaviour {
public:
    static void describe(ClassBuilder<Shark>& c);

    Ref<Object> Shaark;         ///< the flying body: a character mover and the clip "fly"
    float moveSpeed = 0.0f;     ///< world units per second, climbing, descending and by the axes
    float UpPosition = 0.0f;    ///< world height above which climbing stops
    float Downposition = 0.0f;  ///< world height below which descending stops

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
