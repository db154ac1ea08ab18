#pragma once
// The detection zone of an enemy with two guns: the enemy walks its path until the player comes
// near, then stands, faces the player and opens fire with both guns; when the player leaves, the
// guns fall silent and it walks on.
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class NRange : public Behaviour {
public:
    static void describe(ClassBuilder<NRange>& c);

    /// The enemy body's clip player; its object carries the AgentTraffic and the LookAtt.
    Ref<ClipPlayer> Enemy;
    /// The two guns, each with an EnemyShoot1; hidden until the player first comes near.
    std::vector<Ref<Object>> fire;

    void onStart() override;
    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;

    /// Turns the enemy's look-at off after 1 s.
    Task tutle();
};

}  // namespace mc::game
