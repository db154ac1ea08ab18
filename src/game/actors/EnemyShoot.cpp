#include "game/actors/EnemyShoot.h"

namespace mc::game {

namespace {
/// Flash time before each shot, seconds of game clock.
constexpr float kAim = 1.0f;
}  // namespace

void EnemyShoot::describe(ClassBuilder<EnemyShoot>& c) {
    describeGun(c);
    c.method("Fire", &EnemyShoot::Fire);
    c.sequence("Sho", &EnemyShoot::Sho);
}

void EnemyShoot::onUpdate() {
    if (chalao && !shoWaiting_) startSequence("Sho");
}

void EnemyShoot::Fire() {
    flash(false);
    fireBullet();
}

Task EnemyShoot::Sho() {
    const WaitingFlag waiting(shoWaiting_);
    flash(true);
    co_await Wait{kAim};
    Fire();
    stopSequences("Sho");
}

}  // namespace mc::game
