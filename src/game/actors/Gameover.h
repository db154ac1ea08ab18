#pragma once
// The enemy hideout: the chased car getting there fails the level.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Gameover : public Behaviour {
public:
    static void describe(ClassBuilder<Gameover>& c);

    Ref<Object> Fail;             ///< the level-failed panel
    Ref<Object> RccConstroller;   ///< the car form's controller
    Ref<Object> RobotController;  ///< the robot form's controller
    Ref<Object> Minimap;          ///< the minimap display

    void onTriggerBegin(Collider& other) override;
};

}  // namespace mc::game
