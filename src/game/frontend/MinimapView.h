#pragma once
// The minimap: a camera high above the current form's body looking straight down, drawn into the
// screen rectangle of the minimap's frame.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class MinimapView : public Behaviour {
public:
    static void describe(ClassBuilder<MinimapView>& c);

    /// The three form bodies by form number; the view stands above the current one.
    std::vector<Ref<Object>> target;
    /// The user-interface object whose rectangle the picture fills.
    Ref<Object> frame;
    /// Height of the view above the body, world units.
    float height = 60.0f;

    void onStart() override;
    void onLateUpdate() override;

private:
    void follow();
};

}  // namespace mc::game
