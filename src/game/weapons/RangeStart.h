#pragma once
// Starts the proving ground ("range"): once before its first frame, after the level director's
// own start, it puts the player in a given form, switches the listed objects off and on, and
// lets the clock run, so that the weapons can be tried from the first frame with no panel up.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class RangeStart : public Behaviour {
public:
    static void describe(ClassBuilder<RangeStart>& c);

    /// The form number the range starts in.
    int form = 1;
    /// Objects switched off, then objects switched on, in order.
    std::vector<Ref<Object>> hide, show;

    void onStart() override;
};

}  // namespace mc::game
