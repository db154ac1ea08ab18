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

    void onStart() override;
    void onLateUpdate() override;

private:
    void follow();
};

}  // namespace mc::game
