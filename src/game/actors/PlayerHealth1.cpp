/*
 * Runs the car's damage and death scene. Bullet contacts only lower the bar; onUpdate watches it
 * and, while it reads exactly 0, sets up the wreck and starts Over every frame. After its wait
 * Over refills the bar, which ends that repetition, and stops the clock behind the failure panel.
 */
#include "game/actors/PlayerHealth1.h"

#include "game/actors/Grayscale.h"
#include "game/state/Vocabulary.h"
#include "game/weapons/TankShooting.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// The car's death scene, seconds of game clock at normal speed.
constexpr float kWreckScene = 4.0f;
}  // namespace

void PlayerHealth1::describe(ClassBuilder<PlayerHealth1>& c) {
    c.field("PlayrHealth", &PlayerHealth1::PlayrHealth)
        .field("playerhealth", &PlayerHealth1::playerhealth)
        .field("CAr", &PlayerHealth1::CAr)
        .field("cardestroy", &PlayerHealth1::cardestroy)
        .field("Rcccanvas", &PlayerHealth1::Rcccanvas)
        .field("minimap", &PlayerHealth1::minimap)
        .field("PAuseObj", &PlayerHealth1::PAuseObj)
        .field("Failpanel", &PlayerHealth1::Failpanel)
        .field("cameras", &PlayerHealth1::cameras);
    c.sequence("Over", &PlayerHealth1::Over);
}

void PlayerHealth1::onStart() {
    need(cardestroy).setActive(false);
    setGrayscale(cameras, false);
}

void PlayerHealth1::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::EnemyBullet) return;
    world().destroy(other.object());
    Image& bar = need(PlayrHealth);
    // With playerhealth at 0.25, four bullets take a full bar from 1.0 to 0.
    bar.setFillAmount(bar.fillAmount() - playerhealth);
}

void PlayerHealth1::onUpdate() {
    if (need(PlayrHealth).fillAmount() != 0.0f) return;
    // Repeated every frame while the bar stays empty; the first `Over` to finish refills the bar.
    part<RigidBody>(CAr).setKinematic(true);
    need(minimap).setActive(false);
    TankShooting::whengameover = true;
    need(cardestroy).setActive(true);
    need(Rcccanvas).setActive(false);
    need(PAuseObj).setActive(false);
    setGrayscale(cameras, true);
    startSequence("Over");
}

Task PlayerHealth1::Over() {
    co_await Wait{kWreckScene};
    // From here on onUpdate returns early; with the bar still empty it would freeze the car and
    // set whengameover again on the next frame.
    need(PlayrHealth).setFillAmount(1.0f);
    part<RigidBody>(CAr).setKinematic(false);
    world().audio().setPaused(true);
    need(Failpanel).setActive(true);
    TankShooting::whengameover = false;
    clock().setTimeScale(0.0f);
    // At 60 frames a second some 240 copies of Over start during the wait; left alive, they would
    // pause the game again once the clock runs.
    stopSequences("Over");
}

}  // namespace mc::game
