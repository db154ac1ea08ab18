#include "game/actors/EnemyShoot1.h"

namespace mc::game {

void EnemyShoot1::describe(ClassBuilder<EnemyShoot1>& c) {
    c.field("prefabBullet", &EnemyShoot1::prefabBullet)
        .field("shootForce", &EnemyShoot1::shootForce)
        .field("shootPosition", &EnemyShoot1::shootPosition)
        .field("ExplotionPostion", &EnemyShoot1::ExplotionPostion);
    c.method("Fire", &EnemyShoot1::Fire);
}

void EnemyShoot1::Fire() {}

}  // namespace mc::game
