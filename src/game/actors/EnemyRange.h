#pragma once
// The detection zone of an enemy that stands idle until the player comes near: while the player is
// inside, the enemy walks its path.
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class EnemyRange : public Behaviour {
public:
    static void describe(ClassBuilder<EnemyRange>& c);

    /// The enemy body's clip player; its object carries the AgentTraffic that walks it.
    Ref<ClipPlayer> Enemy;

    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;
};

}  // namespace mc::game
