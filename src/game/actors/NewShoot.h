#pragma once
// An enemy gun that fires at the player's current form while it is within 50 units and no
// BasicAI2 enemy is dying. The fire flag is shared by every NewShoot: the last one to run in a
// frame sets it for all of them in the next.
#include <vector>

#include "game/actors/EnemyGun.h"

namespace mc::game {

class NewShoot : public EnemyGun {
public:
    static void describe(ClassBuilder<NewShoot>& c);

    /// The player's form objects, by form number (0 lion, 1 robot, 2 car).
    std::vector<Ref<Object>> target;
    /// The current target: `target[MainmenuScript::MorvikINT]`, read again every frame.
    Ref<Object> Targetplayer;

    /// The last NewShoot to run found its target within 50 units and no BasicAI2 enemy dying.
    static inline bool chalao = false;

    void onStart() override;
    void onUpdate() override;

    /// Flash off, one bullet (the end of `Sho`).
    void Fire();
    /// Timed sequence: flash on, 0.3 s, `Fire`, then stops every other `Sho` of this gun.
    Task Sho();

private:
    bool shoWaiting_ = false;  // a `Sho` is waiting for its shot
};

}  // namespace mc::game
