/*
 * Switches one enemy between walking and standing as the player crosses the zone's edge. The two
 * handlers mirror each other, so a step added to one usually needs its reverse in the other.
 */
#include "game/actors/EnemyRange.h"

#include "game/actors/AgentTraffic.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"

namespace mc::game {

void EnemyRange::describe(ClassBuilder<EnemyRange>& c) { c.field("Enemy", &EnemyRange::Enemy); }

void EnemyRange::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    ClipPlayer& enemy = need(Enemy);
    part<AgentTraffic>(enemy.object()).setEnabled(true);
    enemy.play(clips::run);
    enemy.stop(clips::idle);
}

void EnemyRange::onTriggerEnd(Collider& other) {
    // Other objects leaving the zone must not halt the enemy while the player is still inside.
    if (other.object().tag() != tags::Player) return;
    ClipPlayer& enemy = need(Enemy);
    part<AgentTraffic>(enemy.object()).setEnabled(false);
    enemy.play(clips::idle);
    enemy.stop(clips::run);
}

}  // namespace mc::game
