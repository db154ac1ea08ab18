#pragma once
// Carries a form's cameras after its body: the body's position and heading, but not the spin of a
// transformation, so the view stays calm while the body whirls inside the effect.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc::game {

class CameraRig : public Behaviour {
public:
    static void describe(ClassBuilder<CameraRig>& c);

    /// The body followed; while its `Rotation` is enabled (it spins) the rig keeps its heading.
    Ref<Object> body;
    /// How long the rig's heading takes to close most (63%) of a turn of the body, game-clock
    /// seconds; 0 turns it with the body at once. A car's chase view swings round behind it.
    float turnSeconds = 0.0f;

    void onStart() override;
    void onLateUpdate() override;

private:
    void follow(bool snap);
};

}  // namespace mc::game
