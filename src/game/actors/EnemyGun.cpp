/*
 * Performs the shot that the gun classes share. `onStart` looks up the container once and
 * `fireBullet` relies on that result, so start has to run before the first shot.
 */
#include "game/actors/EnemyGun.h"

#include "game/state/Vocabulary.h"
#include "platform/physics/RigidBody.h"
#include "platform/world/World.h"

namespace mc::game {

void EnemyGun::onStart() { EnemyBullet = world().findObject(names::EnemyBullet); }

Object& EnemyGun::fireBullet() {
    const Object& muzzle = need(shootPosition);
    Object& bullet = world().instantiate(need(prefabBullet), muzzle.position(), muzzle.rotation());
    // As a force, the push scales with the physics step: 500 N over 0.02 s gives 10
    // newton-seconds.
    part<RigidBody>(bullet).addForce(shootForce * muzzle.forward(), ForceMode::Force);
    bullet.setParent(&need(EnemyBullet));
    return bullet;
}

void EnemyGun::flash(bool on) { need(ExplotionPostion).setActive(on); }

}  // namespace mc::game
