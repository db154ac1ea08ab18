#pragma once
// A soldier of an enemy group that shares one health bar: the first "Bullet" removes the soldier
// and lowers the group's bar by a tenth.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class ArmyEnmylife : public Behaviour {
public:
    static void describe(ClassBuilder<ArmyEnmylife>& c);

    /// The health bar the whole group shares.
    Ref<Image> health;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace mc::game
