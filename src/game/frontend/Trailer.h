#pragma once
// The opening loading screen: starts the advertising and analytics services, fills its bar by a
// fixed amount per frame while status lines change, and loads the main menu once the bar is full.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class Trailer : public Behaviour {
public:
    static void describe(ClassBuilder<Trailer>& c);

    /// Added to the bar every frame (not every second): single-precision sums first reach 1 on
    /// the 334th frame.
    static constexpr float kStepPerFrame = 0.003f;

    /// The status line.
    Ref<Text> MainText;
    /// The progress bar, 0..1.
    Ref<Slider> slid;

    void onStart() override;
    void onUpdate() override;

    /// The status lines, one step per wait; decoration only, the bar alone triggers the load.
    Task traileroff();
};

}  // namespace mc::game
