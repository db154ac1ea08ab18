#pragma once
// An enemy with two guns and a detection zone. Its health bar loses health to the player's tagged
// hits; at exactly 0 its guns fall silent, it stops walking, plays its death clip, is counted for
// the kill table at once and is removed 3 s later.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class EnemyPuch : public Behaviour {
public:
    static void describe(ClassBuilder<EnemyPuch>& c);

    /// Health taken per "Fire" hit, in fill units (a "playerpunch" takes 0.5 more).
    float Enemyhealth = 0.0f;
    /// The health bar; the scene gives the starting fill, dead at a fill of exactly 0.
    Ref<Image> EnemyHealth;
    /// A marker that follows the enemy while its fill is 0.1 or more; removed at death.
    Ref<Object> Cube;
    /// The detection zone (the object with the enemy's NRange); removed at death.
    Ref<Object> Nrange;
    /// The two guns, each with an EnemyShoot1.
    std::vector<Ref<Object>> fire;

    /// EnemyPuch enemies killed (second column of the mission-complete table).
    static inline int counter = 0;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(Collider& other) override;

    /// Removes the dead enemy after 3 s.
    Task destroyy();

private:
    void die();

    bool abc = false;  // the death actions have run
};

}  // namespace mc::game
