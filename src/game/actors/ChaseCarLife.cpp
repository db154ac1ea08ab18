/*
 * Trigger contacts lower the bar and the frame update watches for zero, so the bar's fill is the
 * only record of the car's life.
 */
#include "game/actors/ChaseCarLife.h"

#include "game/state/Vocabulary.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"

namespace mc::game {

void ChaseCarLife::describe(ClassBuilder<ChaseCarLife>& c) {
    c.field("CarLife", &ChaseCarLife::CarLife)
        .field("Completedpanel", &ChaseCarLife::Completedpanel)
        .field("RccConstroller", &ChaseCarLife::RccConstroller)
        .field("RobotController", &ChaseCarLife::RobotController);
}

void ChaseCarLife::onTriggerBegin(Collider& other) {
    const std::string& tag = other.object().tag();
    // Single precision, as the bar keeps it: 50 punches leave a small rest, the 51st empties it.
    if (tag == tags::Fire) need(CarLife).setFillAmount(need(CarLife).fillAmount() - kFireDamage);
    if (tag == tags::enemypunch) need(CarLife).setFillAmount(need(CarLife).fillAmount() - kPunchDamage);
}

void ChaseCarLife::onUpdate() {
    // The exact comparison relies on the bar clamping at 0: a punch of 0.02 on a fill of 0.01
    // leaves 0, not -0.01. No flag records the win, so the steps below repeat each frame while the
    // bar is empty.
    if (need(CarLife).fillAmount() != 0.0f) return;
    need(Completedpanel).setActive(true);
    need(RccConstroller).setActive(false);
    need(RobotController).setActive(false);
    clock().setTimeScale(0.0f);
}

}  // namespace mc::game
