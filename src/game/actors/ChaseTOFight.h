#pragma once
// The garage: when the chased car gets there, the chase becomes a fight with the enemy robots.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class Text;
}

namespace mc::game {

class ChaseTOFight : public Behaviour {
public:
    static void describe(ClassBuilder<ChaseTOFight>& c);

    /// The instruction shown at the garage.
    static constexpr std::string_view kFightText = " Transform into robot form and Eliminate the Enemy Robots  ";

    Ref<Object> EnemyRobot;        ///< the enemy robots, inactive until the car gets here
    Ref<Object> enemycar;          ///< the chased car, removed here
    Ref<Object> garage;            ///< the garage; its box collider is enabled at the switch
    Ref<Object> InstructionPanel;  ///< the instruction panel; its continue button calls `OkBtn`
    Ref<Text> InstructiuonText;    ///< the panel's text line

    void onTriggerBegin(Collider& other) override;

    /// The panel's continue button: the fight begins.
    void OkBtn();
};

}  // namespace mc::game
