#include "game/actors/EnemyShoot1.h"

namespace mc::game {

namespace {
/// Delay before the first shot and time between shots, seconds of game clock.
constexpr float kPeriod = 0.3f;
/// How long the flash shows after each shot, seconds of game clock.
constexpr float kFlash = 0.1f;
}  // namespace

void EnemyShoot1::describe(ClassBuilder<EnemyShoot1>& c) {
    describeGun(c);
    c.method("Fire", &EnemyShoot1::Fire);
    c.sequence("Sho", &EnemyShoot1::Sho);
}

void EnemyShoot1::onStart() {
    EnemyGun::onStart();
    repeat("Fire", kPeriod, kPeriod);
}

void EnemyShoot1::Fire() {
    startSequence("Sho");
    flash(true);
    fireBullet();
}

Task EnemyShoot1::Sho() {
    co_await Wait{kFlash};
    flash(false);
    stopSequences("Sho");
}

}  // namespace mc::game
