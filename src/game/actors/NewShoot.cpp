#include "game/actors/NewShoot.h"

#include "game/actors/BasicAI2.h"
#include "game/frontend/MainmenuScript.h"

namespace mc::game {

namespace {
/// Flash time before each shot, seconds of game clock.
constexpr float kAim = 0.3f;
/// The target must be at most this far away, world units.
constexpr float kReach = 50.0f;
}  // namespace

void NewShoot::describe(ClassBuilder<NewShoot>& c) {
    describeGun(c);
    c.field("target", &NewShoot::target).field("Targetplayer", &NewShoot::Targetplayer);
    c.method("Fire", &NewShoot::Fire);
    c.sequence("Sho", &NewShoot::Sho);
}

void NewShoot::onStart() {
    EnemyGun::onStart();
    Targetplayer = &need(target, MainmenuScript::MorvikINT);
    BasicAI2::deathbool = false;
}

void NewShoot::onUpdate() {
    Targetplayer = &need(target, MainmenuScript::MorvikINT);
    if (chalao && !shoWaiting_) startSequence("Sho");
    const float d = glm::distance(object().position(), need(Targetplayer).position());
    chalao = d <= kReach && !BasicAI2::deathbool;
}

void NewShoot::Fire() {
    flash(false);
    fireBullet();
}

Task NewShoot::Sho() {
    const WaitingFlag waiting(shoWaiting_);
    flash(true);
    co_await Wait{kAim};
    Fire();
    stopSequences("Sho");
}

}  // namespace mc::game
