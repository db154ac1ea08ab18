#pragma once
// Moves its object to another object's world position every frame; the rotation stays.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Folz : public Behaviour {
public:
    static void describe(ClassBuilder<Folz>& c);

    /// The object whose world position is copied.
    Ref<Object> Target;

    void onUpdate() override;
};

}  // namespace mc::game
