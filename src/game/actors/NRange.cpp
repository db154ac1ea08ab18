#include "game/actors/NRange.h"

#include "game/actors/AgentTraffic.h"
#include "game/actors/EnemyShoot1.h"
#include "game/frontend/LookAtt.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"

namespace mc::game {

namespace {
/// The guns' repeating call: first shot and period, seconds of game clock.
constexpr float kFirstShot = 0.3f;
constexpr float kShotPeriod = 0.3f;
}  // namespace

void NRange::describe(ClassBuilder<NRange>& c) {
    c.field("Enemy", &NRange::Enemy).field("fire", &NRange::fire);
    c.sequence("tutle", &NRange::tutle);
}

void NRange::onStart() {
    need(fire, 0).setActive(false);
    need(fire, 1).setActive(false);
}

void NRange::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    Object& gun0 = need(fire, 0);
    Object& gun1 = need(fire, 1);
    gun0.setActive(true);
    gun1.setActive(true);
    ClipPlayer& enemy = need(Enemy);
    part<AgentTraffic>(enemy.object()).setEnabled(false);
    enemy.play(clips::idle);
    enemy.stop(clips::run);
    // A gun that runs its own repeating call from its start now fires two streams until the exit.
    part<EnemyShoot1>(gun0).repeat("Fire", kFirstShot, kShotPeriod);
    part<EnemyShoot1>(gun1).repeat("Fire", kFirstShot, kShotPeriod);
    part<LookAtt>(enemy.object()).setEnabled(true);
}

void NRange::onTriggerEnd(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    ClipPlayer& enemy = need(Enemy);
    part<AgentTraffic>(enemy.object()).setEnabled(true);
    enemy.play(clips::run);
    enemy.stop(clips::idle);
    // The guns stay shown and the enemy keeps facing the player.
    part<EnemyShoot1>(need(fire, 0)).cancelRepeating("Fire");
    part<EnemyShoot1>(need(fire, 1)).cancelRepeating("Fire");
}

Task NRange::tutle() {
    co_await Wait{1.0f};
    part<LookAtt>(need(Enemy).object()).setEnabled(false);
    stopSequences("tutle");
}

}  // namespace mc::game
