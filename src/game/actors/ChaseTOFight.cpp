/*
 * Swaps the chased car for the enemy robots when it enters the trigger, then holds the game behind
 * an instruction panel. `onTriggerBegin` stops the clock and `OkBtn` restarts it, so the two must
 * stay paired.
 */
#include "game/actors/ChaseTOFight.h"

#include "game/state/Vocabulary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace mc::game {

void ChaseTOFight::describe(ClassBuilder<ChaseTOFight>& c) {
    c.field("EnemyRobot", &ChaseTOFight::EnemyRobot)
        .field("enemycar", &ChaseTOFight::enemycar)
        .field("garage", &ChaseTOFight::garage)
        .field("InstructionPanel", &ChaseTOFight::InstructionPanel)
        .field("InstructiuonText", &ChaseTOFight::InstructiuonText);
    c.method("OkBtn", &ChaseTOFight::OkBtn);
}

void ChaseTOFight::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::ChaseCar) return;
    need(need(garage).get<BoxCollider>()).setEnabled(true);
    need(EnemyRobot).setActive(true);
    world().destroy(need(enemycar));
    // The robots are already active here, but game time stands still for them until the player
    // confirms.
    clock().setTimeScale(0.0f);
    need(InstructionPanel).setActive(true);
    need(InstructiuonText).text = kFightText;
}

void ChaseTOFight::OkBtn() {
    clock().setTimeScale(1.0f);
    need(InstructionPanel).setActive(false);
}

}  // namespace mc::game
