/*
 * Measures the distance to the player's current form each frame and turns it into the shared flag
 * chalao and a clip. A set flag lets a later onUpdate start Sho, which shows the flash, waits and
 * shoots through Fire. While shoWaiting_ is set no second Sho starts on this gun.
 */
#include "game/actors/NewShoot1.h"

#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game {

namespace {
/// Flash time before each shot, seconds of game clock.
constexpr float kAim = 0.5f;
/// The target must be at most this far away, world units.
constexpr float kReach = 30.0f;
}  // namespace

void NewShoot1::describe(ClassBuilder<NewShoot1>& c) {
    describeGun(c);
    c.field("target", &NewShoot1::target).field("Targetplayer", &NewShoot1::Targetplayer);
    c.method("Fire", &NewShoot1::Fire);
    c.sequence("Sho", &NewShoot1::Sho);
}

void NewShoot1::onStart() {
    EnemyGun::onStart();
    Targetplayer = &need(target, MainmenuScript::MorvikINT);
}

void NewShoot1::onUpdate() {
    Targetplayer = &need(target, MainmenuScript::MorvikINT);
    // The flag was last written by an earlier onUpdate, of this gun or another, so a flash can
    // start before this gun has measured its own distance.
    if (chalao && !shoWaiting_) startSequence("Sho");
    const float d = glm::distance(object().position(), need(Targetplayer).position());
    if (d <= kReach) {
        chalao = true;
        part<ClipPlayer>(object()).play(clips::shoott);
    } else {
        part<ClipPlayer>(object()).play(clips::idle);
        chalao = false;
    }
}

void NewShoot1::Fire() {
    flash(false);
    fireBullet();
}

Task NewShoot1::Sho() {
    const WaitingFlag waiting(shoWaiting_);
    flash(true);
    co_await Wait{kAim};
    Fire();
    stopSequences("Sho");
}

}  // namespace mc::game
