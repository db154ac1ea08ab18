#pragma once
// An enemy with an animator and a floating health number. The player's fire sets it burning for
// 3 s at 15 points a second; at 0 points or less it stops shooting, shows its death and is counted
// and removed 5 s later.
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/draw/TextMesh.h"

namespace mc::game {

class EnmyLife : public Behaviour {
public:
    static void describe(ClassBuilder<EnmyLife>& c);

    /// The enemy's animator, with the bool parameters "death" and "idle".
    Ref<Animator> Enemy;
    /// The enemy's body with its BotNormalShooting; removed 5 s after death.
    Ref<Object> EnemyRobot;
    /// The floating text that shows the health number.
    Ref<TextMesh> Enmyhelth;
    /// Health points; the scene gives the start.
    float healthh = 0.0f;

    /// EnmyLife enemies killed; nothing decides by it.
    static inline int Counter = 0;

    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onTriggerBegin(Collider& other) override;

    /// Ends the burn 3 s after its first step.
    Task GGG();
    /// Counts and removes the dead enemy after 5 s.
    Task Complete();

private:
    bool healtyh = false;  // burning
};

}  // namespace mc::game
