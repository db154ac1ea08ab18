#include "game/actors/EnmyLife.h"

#include <algorithm>

#include "game/actors/BotNormalShooting.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// Burn rate, health points per second of game clock.
constexpr float kBurnPerSecond = 15.0f;
}  // namespace

void EnmyLife::describe(ClassBuilder<EnmyLife>& c) {
    c.field("Enemy", &EnmyLife::Enemy)
        .field("EnemyRobot", &EnmyLife::EnemyRobot)
        .field("Enmyhelth", &EnmyLife::Enmyhelth)
        .field("healthh", &EnmyLife::healthh);
    c.sequence("GGG", &EnmyLife::GGG).sequence("Complete", &EnmyLife::Complete);
}

void EnmyLife::onStart() { Counter = 0; }

void EnmyLife::onTriggerBegin(Collider& other) {
    // The fire sets the enemy burning and is left alone.
    if (other.object().tag() == tags::Fire) healtyh = true;
}

void EnmyLife::onFixedUpdate() {
    if (!healtyh) return;
    // The burn runs in fixed steps, so it takes the same at any frame rate.
    healthh -= kBurnPerSecond * std::clamp(clock().deltaTime(), 0.0f, 1.0f);
    // A new end sequence every step: the first to finish ends the burn and stops the rest, so a
    // second fire during a burn does not lengthen it.
    startSequence("GGG");
}

void EnmyLife::onUpdate() {
    need(Enmyhelth).text = wholeNumber(healthh);
    if (healthh > 0.0f) return;
    healtyh = false;
    Animator& animator = need(Enemy);
    animator.setBool(params::death, true);
    animator.setBool(params::idle, false);
    part<BotNormalShooting>(EnemyRobot).setEnabled(false);
    startSequence("Complete");
}

Task EnmyLife::GGG() {
    co_await Wait{3.0f};
    healtyh = false;
    stopSequences("GGG");
}

Task EnmyLife::Complete() {
    co_await Wait{5.0f};
    ++Counter;
    world().destroy(need(EnemyRobot));
    stopSequences("Complete");
}

}  // namespace mc::game
