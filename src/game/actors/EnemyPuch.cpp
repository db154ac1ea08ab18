#include "game/actors/EnemyPuch.h"

#include "game/actors/AgentTraffic.h"
#include "game/actors/EnemyHits.h"
#include "game/actors/EnemyShoot1.h"
#include "game/director/Genral.h"
#include "platform/physics/Collider.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// Below this fill the marker stays where it last was.
constexpr float kMarkerFollowsFrom = 0.1f;
}  // namespace

void EnemyPuch::describe(ClassBuilder<EnemyPuch>& c) {
    c.field("Enemyhealth", &EnemyPuch::Enemyhealth)
        .field("EnemyHealth", &EnemyPuch::EnemyHealth)
        .field("Cube", &EnemyPuch::Cube)
        .field("Nrange", &EnemyPuch::Nrange)
        .field("fire", &EnemyPuch::fire);
    c.sequence("destroyy", &EnemyPuch::destroyy);
}

void EnemyPuch::onStart() { counter = 0; }

void EnemyPuch::onTriggerBegin(Collider& other) { takeTaggedHit(need(EnemyHealth), Enemyhealth, other.object()); }

void EnemyPuch::onUpdate() {
    const float fill = need(EnemyHealth).fillAmount();
    if (fill >= kMarkerFollowsFrom) need(Cube).setPosition(object().position());
    if (fill == 0.0f && !abc) die();
}

void EnemyPuch::die() {
    // A missing gun ends this before `abc` is set, so the whole death is tried again next frame.
    part<EnemyShoot1>(need(fire, 0)).cancelRepeating("Fire");
    part<EnemyShoot1>(need(fire, 1)).cancelRepeating("Fire");
    part<AgentTraffic>(object()).setEnabled(false);
    playDeath(object());
    world().destroy(need(Cube));
    world().destroy(need(Nrange));
    abc = true;
    ++counter;
    ++Genral::Enemycounter;
    startSequence("destroyy");
}

Task EnemyPuch::destroyy() {
    co_await Wait{3.0f};
    world().destroy(object());
}

}  // namespace mc::game
