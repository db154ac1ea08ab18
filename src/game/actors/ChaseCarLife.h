#pragma once
// The chased car's life bar: the player's fire and punches lower it; empty, the chase is won.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class Image;
}

namespace mc::game {

class ChaseCarLife : public Behaviour {
public:
    static void describe(ClassBuilder<ChaseCarLife>& c);

    /// Life lost to one "Fire" contact, as a share of the bar.
    static constexpr float kFireDamage = 0.05f;
    /// Life lost to one "enemypunch" contact.
    static constexpr float kPunchDamage = 0.02f;

    Ref<Image> CarLife;           ///< the life bar; its fill amount (0..1) is the car's life
    Ref<Object> Completedpanel;   ///< the level-complete panel
    Ref<Object> RccConstroller;   ///< the car form's controller
    Ref<Object> RobotController;  ///< the robot form's controller

    void onTriggerBegin(Collider& other) override;
    void onUpdate() override;
};

}  // namespace mc::game
