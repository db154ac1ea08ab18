/*
 * Sets EnemyShoot::chalao when a collider tagged Player enters and clears it when one leaves;
 * overlaps are not counted, so the latest event decides.
 */
#include "game/actors/ShootON.h"

#include "game/actors/EnemyShoot.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"

namespace mc::game {

void ShootON::onTriggerBegin(Collider& other) {
    if (other.object().tag() == tags::Player) EnemyShoot::chalao = true;
}

void ShootON::onTriggerEnd(Collider& other) {
    if (other.object().tag() == tags::Player) EnemyShoot::chalao = false;
}

}  // namespace mc::game
