#pragma once
// A lasting blast: every frame while active it pushes every rigid body near its object away.
#include "platform/core/Behaviour.h"

namespace mc::game {

class ParticlDetec : public Behaviour {
public:
    static void describe(ClassBuilder<ParticlDetec>& c);

    /// Reach of the push, world units.
    float radius = 5.0f;
    /// Force of the push at the centre.
    float power = 10.0f;

    void onUpdate() override;
};

}  // namespace mc::game
