#pragma once
// A sensor that shows the normal-mode button while it touches a collider tagged "Grass".
#include "platform/core/Behaviour.h"

namespace mc::game {

class Floordetect : public Behaviour {
public:
    static void describe(ClassBuilder<Floordetect>& c);

    Ref<Object> Normalmodebuytton;  ///< shown while the sensor touches grass

    void onTriggerStay(Collider& other) override;
    void onTriggerEnd(Collider& other) override;
};

}  // namespace mc::game
