#pragma once
// A level's intro camera: shows the intro view for six seconds of game clock with a list of
// objects hidden, then shows them again and switches its own camera off.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Movie : public Behaviour {
public:
    static void describe(ClassBuilder<Movie>& c);

    /// Game-clock seconds the intro lasts.
    static constexpr float kIntroSeconds = 6.0f;

    /// A panel closed by `OKLASER`.
    Ref<Object> LaserPanel;
    /// Objects hidden during the intro, in order.
    std::vector<Ref<Object>> Arreay;

    void onStart() override;
    /// Closes `LaserPanel` and runs the intro's end again six seconds later.
    void OKLASER();

    /// The end of the intro.
    Task movieclose();
};

}  // namespace mc::game
