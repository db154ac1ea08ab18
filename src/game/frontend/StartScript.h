#pragma once
// Starts a scene with the game clock running and a list of objects hidden.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class StartScript : public Behaviour {
public:
    static void describe(ClassBuilder<StartScript>& c);

    /// Objects hidden at the start, in order.
    std::vector<Ref<Object>> multipleitem;

    void onStart() override;
};

}  // namespace mc::game
