#pragma once
// An enemy gun that fires while the player is inside a ShootON zone: every such gun of the scene
// obeys the one shared flag, shows its muzzle flash for 1 s, then fires one bullet.
#include "game/actors/EnemyGun.h"

namespace mc::game {

class EnemyShoot : public EnemyGun {
public:
    static void describe(ClassBuilder<EnemyShoot>& c);

    /// The player is inside the zone that makes the EnemyShoot guns fire.
    static inline bool chalao = false;

    void onUpdate() override;

    /// Flash off, one bullet (the end of `Sho`).
    void Fire();
    /// Timed sequence: flash on, 1 s, `Fire`, then stops every other `Sho` of this gun.
    Task Sho();

private:
    bool shoWaiting_ = false;  // a `Sho` is waiting for its shot
};

}  // namespace mc::game
