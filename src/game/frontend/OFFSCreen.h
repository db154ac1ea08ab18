#pragma once
// A marker above its parent; while the player's current form is more than 180 units away, the
// marker is pinned inside that form's camera view instead.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/view/Camera.h"

namespace mc::game {

class OFFSCreen : public Behaviour {
public:
    static void describe(ClassBuilder<OFFSCreen>& c);

    /// One camera per form, by form number.
    std::vector<Ref<Camera>> cam;
    /// The player's form objects, by form number.
    std::vector<Ref<Object>> target;
    /// The current form's object (set every frame).
    Ref<Object> PlayerQuad;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace mc::game
