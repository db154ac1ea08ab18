#pragma once
// An enemy gun driven by a repeating call: every 0.3 s it shows its muzzle flash for 0.1 s and
// fires one bullet along its muzzle. Detection zones and deaths start and cancel the repeating call.
#include "game/actors/EnemyGun.h"

namespace mc::game {

class EnemyShoot1 : public EnemyGun {
public:
    static void describe(ClassBuilder<EnemyShoot1>& c);

    /// Starts its own repeating `Fire`, first after 0.3 s, then every 0.3 s.
    void onStart() override;

    /// Repeating call: starts the flash sequence, shows the flash and fires one bullet.
    void Fire();
    /// Timed sequence: 0.1 s, flash off, then stops every `Sho` of this gun.
    Task Sho();
};

}  // namespace mc::game
