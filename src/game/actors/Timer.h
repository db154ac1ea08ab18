#pragma once
// A countdown on the screen: white, red for the last ten seconds, and at the end the game-over
// panel with the game stopped.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class Timer : public Behaviour {
public:
    static void describe(ClassBuilder<Timer>& c);

    /// Seconds left, game clock; the scene gives the start.
    float timer = 0.0f;
    /// The countdown display.
    Ref<mc::Text> Text;
    /// The panel shown when the time runs out.
    Ref<Object> gameoverpanel;

    void onUpdate() override;

    /// Button: ends the countdown at 0 and stops the game, without the game-over panel.
    void Resettimre();
};

}  // namespace mc::game
