#pragma once
// An enemy gun driven by a repeating call: every 0.3 s it shows its muzzle flash for 0.1 s and
// fires one bullet along its muzzle. Detection zones and deaths start and cancel the repeating call.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class EnemyShoot1 : public Behaviour {
public:
    static void describe(ClassBuilder<EnemyShoot1>& c);

    /// The bullet template (with a rigid body) copied for each shot; borrowed.
    Ref<Object> prefabBullet;
    /// Strength of the push given to each bullet, as a force over one physics step.
    float shootForce = 0.0f;
    /// The muzzle: position, rotation and forward axis of each shot.
    Ref<Object> shootPosition;
    /// The muzzle flash.
    Ref<Object> ExplotionPostion;

    /// Repeating call: starts the flash sequence and fires one bullet.
    void Fire();
};

}  // namespace mc::game
