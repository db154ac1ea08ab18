/*
 * Fires shells and flickers an effect through named repeating calls. Fire and Fire2 each start a
 * pair of streams and Fireee cancels all four; both shell streams end in fireShell and both flash
 * streams in toggleEffect. The static whengameover flag is shared by every launcher: once set, it
 * blocks new streams and makes the calls of running ones do nothing.
 */
#include "game/weapons/TankShooting.h"

#include "game/director/Genral.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

namespace {
/// Delay before the first shot of a stream and time between shots, seconds of game clock.
constexpr float kPeriod = 0.1f;
}  // namespace

void TankShooting::describe(ClassBuilder<TankShooting>& c) {
    c.field("m_Shell", &TankShooting::m_Shell)
        .field("m_FireTransform", &TankShooting::m_FireTransform)
        .field("m_MinLaunchForce", &TankShooting::m_MinLaunchForce)
        .field("canvassound", &TankShooting::canvassound)
        .field("CharacterAnim", &TankShooting::CharacterAnim);
    c.method("Fire", &TankShooting::Fire)
        .method("Fire2", &TankShooting::Fire2)
        .method("Fireee", &TankShooting::Fireee)
        .method("Firing", &TankShooting::Firing)
        .method("Firing2", &TankShooting::Firing2)
        .method("FlashLabel", &TankShooting::FlashLabel)
        .method("FlashLabel2", &TankShooting::FlashLabel2);
}

void TankShooting::onEnable() { m_CurrentLaunchForce = m_MinLaunchForce; }

void TankShooting::onStart() {
    // The flag is static, so a value left from an earlier game would otherwise keep a new launcher
    // from firing.
    whengameover = false;
    Bulletss = world().findObject(names::BulletsPrefabs);
}

void TankShooting::onUpdate() {
    if (whengameover) need(canvassound).setActive(false);
}

bool TankShooting::robotShooting() const { return MainmenuScript::MorvikINT == forms::Robot && Genral::shoterbool; }

void TankShooting::Fire() {
    if (whengameover) return;
    // The first shell comes 0.1 s after the press, so a press released sooner is cancelled before
    // it fires.
    repeat("Firing", kPeriod, kPeriod);
    repeat("FlashLabel", kPeriod, kPeriod);
}

void TankShooting::Fire2() {
    if (whengameover) return;
    if (robotShooting()) need(CharacterAnim).play(clips::shoteer);
    repeat("Firing2", kPeriod, kPeriod);
    repeat("FlashLabel2", kPeriod, kPeriod);
}

void TankShooting::Fireee() {
    if (robotShooting()) need(CharacterAnim).play(clips::shootidle);
    cancelRepeating("Firing");
    cancelRepeating("FlashLabel");
    cancelRepeating("Firing2");
    cancelRepeating("FlashLabel2");
    // The streams can stop while the effect is toggled on, so it is hidden explicitly.
    need(canvassound).setActive(false);
}

void TankShooting::Firing() { fireShell(); }
void TankShooting::Firing2() { fireShell(); }
void TankShooting::FlashLabel() { toggleEffect(); }
void TankShooting::FlashLabel2() { toggleEffect(); }

void TankShooting::fireShell() {
    if (whengameover) return;
    const Object& muzzle = need(m_FireTransform);
    Object& shell = world().instantiate(need(m_Shell), muzzle.position(), muzzle.rotation());
    shellInstance = &shell;
    part<RigidBody>(shell).setVelocity(m_CurrentLaunchForce * muzzle.forward());
    // The speed is copied after the launch, so a changed m_MinLaunchForce reaches the second shot
    // after the change, not the first, unless the component is enabled again in between.
    m_CurrentLaunchForce = m_MinLaunchForce;
    shell.setParent(&need(Bulletss));
}

void TankShooting::toggleEffect() {
    if (whengameover) return;
    Object& effect = need(canvassound);
    // With one stream the effect changes every 0.1 s, which gives a full on-off cycle of 0.2 s.
    effect.setActive(!effect.activeInHierarchy());
}

}  // namespace mc::game
