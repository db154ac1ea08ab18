#pragma once
// A civilian's gun: within 30 units of the player's current form it plays "shoott" and fires one
// bullet about every 0.5 s, farther away it plays "idle". The fire flag is shared by every
// NewShoot1: the last one to run in a frame sets it for all of them in the next.
#include <vector>

#include "game/actors/EnemyGun.h"

namespace mc::game {

class NewShoot1 : public EnemyGun {
public:
    static void describe(ClassBuilder<NewShoot1>& c);

    /// The player's form objects, by form number (0 lion, 1 robot, 2 car).
    std::vector<Ref<Object>> target;
    /// The current target: `target[MainmenuScript::MorvikINT]`, read again every frame.
    Ref<Object> Targetplayer;

    /// The last NewShoot1 to run found its target within 30 units.
    static inline bool chalao = false;

    void onStart() override;
    void onUpdate() override;

    /// Flash off, one bullet (the end of `Sho`).
    void Fire();
    /// Timed sequence: flash on, 0.5 s, `Fire`, then stops every other `Sho` of this gun.
    Task Sho();

private:
    bool shoWaiting_ = false;  // a `Sho` is waiting for its shot
};

}  // namespace mc::game
