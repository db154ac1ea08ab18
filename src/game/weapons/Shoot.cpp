/*
 * Fires one shell per accepted button press and pays for it from an energy bar. Firing only starts
 * the drain by setting droping; onUpdate then recolours the bar every frame and drains or refills
 * it. The bar's fill amount is the shared state that decides whether the next press fires.
 */
#include "game/weapons/Shoot.h"

#include "game/state/Vocabulary.h"
#include "game/weapons/EnergyBar.h"
#include "platform/world/World.h"
#include "platform/physics/RigidBody.h"

namespace mc::game {

void Shoot::describe(ClassBuilder<Shoot>& c) {
    c.field("filling", &Shoot::filling)
        .field("m_Shell", &Shoot::m_Shell)
        .field("m_FireTransform", &Shoot::m_FireTransform)
        .field("m_MinLaunchForce", &Shoot::m_MinLaunchForce);
    c.method("Firing", &Shoot::Firing);
}

void Shoot::onStart() {
    m_CurrentLaunchForce = m_MinLaunchForce;
    need(filling).setFillAmount(1.0f);
    Bulletss = world().findObject(names::BulletsPrefabs);
}

void Shoot::onUpdate() {
    Image& bar = need(filling);
    energy::colour(bar);
    // While the drain reports false, the refill is held back; on the frame it reports true,
    // refilling starts at once.
    if (droping && !energy::drain(bar, droping)) return;
    energy::refill(bar);
}

void Shoot::Firing() {
    Image& bar = need(filling);
    if (bar.fillAmount() < energy::kReady) return;
    droping = true;
    const Object& muzzle = need(m_FireTransform);
    Object& shell = world().instantiate(need(m_Shell), muzzle.position(), muzzle.rotation());
    shellInstance = &shell;
    part<RigidBody>(shell).setVelocity(m_CurrentLaunchForce * muzzle.forward());
    m_CurrentLaunchForce = m_MinLaunchForce;
    shell.setParent(&need(Bulletss));
}

}  // namespace mc::game
