#pragma once
// Turns its object to face a target every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Lohh : public Behaviour {
public:
    static void describe(ClassBuilder<Lohh>& c);

    /// The object faced.
    Ref<Object> target;

    void onUpdate() override;
};

}  // namespace mc::game
