/*
 * Ends the level in failure when an object with the chase car's tag enters the trigger. Both
 * controllers are switched off, so the outcome does not depend on which form the player is in.
 */
#include "game/actors/Gameover.h"

#include "game/state/Vocabulary.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"

namespace mc::game {

void Gameover::describe(ClassBuilder<Gameover>& c) {
    c.field("Fail", &Gameover::Fail)
        .field("RccConstroller", &Gameover::RccConstroller)
        .field("RobotController", &Gameover::RobotController)
        .field("Minimap", &Gameover::Minimap);
}

void Gameover::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::ChaseCar) return;
    need(Fail).setActive(true);
    need(Minimap).setActive(false);
    need(RccConstroller).setActive(false);
    need(RobotController).setActive(false);
    // This class never restores the time scale, so the stop lasts until other code does.
    clock().setTimeScale(0.0f);
}

}  // namespace mc::game
