#include "game/actors/PlayerHealth.h"

#include "game/actors/Grayscale.h"
#include "game/state/Vocabulary.h"
#include "game/weapons/TankShooting.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// The clock scale of the death scene.
constexpr float kSlowMotion = 0.3f;
/// How long the sparks of a burst show, seconds of game clock.
constexpr float kSparks = 0.5f;
/// The death scene's length, seconds of (slowed) game clock: about 2.3 s of real time.
constexpr float kDeathScene = 0.7f;
}  // namespace

void PlayerHealth::describe(ClassBuilder<PlayerHealth>& c) {
    c.field("PlayrHealth", &PlayerHealth::PlayrHealth)
        .field("playerhealth", &PlayerHealth::playerhealth)
        .field("robot", &PlayerHealth::robot)
        .field("Controls", &PlayerHealth::Controls)
        .field("Joystick", &PlayerHealth::Joystick)
        .field("minimap", &PlayerHealth::minimap)
        .field("PAuseObj", &PlayerHealth::PAuseObj)
        .field("sparkparticle", &PlayerHealth::sparkparticle)
        .field("Failpanel", &PlayerHealth::Failpanel)
        .field("cameras", &PlayerHealth::cameras);
    c.sequence("UUut", &PlayerHealth::UUut).sequence("Over", &PlayerHealth::Over);
}

void PlayerHealth::onStart() {
    setGrayscale(cameras, false);
    need(PlayrHealth).setFillAmount(1.0f);
}

void PlayerHealth::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::EnemyBullet) return;
    need(sparkparticle).setActive(true);
    world().destroy(other.object());
    Image& bar = need(PlayrHealth);
    bar.setFillAmount(bar.fillAmount() - playerhealth);
    startSequence("UUut");
}

void PlayerHealth::onUpdate() {
    if (need(PlayrHealth).fillAmount() != 0.0f) return;
    // Repeated every frame while the bar stays empty; the first `Over` to finish refills the bar.
    need(Joystick).setActive(false);
    need(minimap).setActive(false);
    TankShooting::whengameover = true;
    clock().setTimeScale(kSlowMotion);
    ClipPlayer& model = part<ClipPlayer>(robot);
    model.play(clips::death);
    model.stop(clips::idle);
    model.stop(clips::eat);
    model.stop(clips::walk);
    need(Controls).setActive(false);
    need(PAuseObj).setActive(false);
    setGrayscale(cameras, true);
    startSequence("Over");
}

Task PlayerHealth::UUut() {
    co_await Wait{kSparks};
    need(sparkparticle).setActive(false);
    stopSequences("UUut");
}

Task PlayerHealth::Over() {
    co_await Wait{kDeathScene};
    need(PlayrHealth).setFillAmount(1.0f);
    world().audio().setPaused(true);
    need(Failpanel).setActive(true);
    clock().setTimeScale(0.0f);
    stopSequences("Over");
}

}  // namespace mc::game
