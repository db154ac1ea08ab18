#pragma once
// The instruction panel of the robot-fight levels, shown with the clock stopped when they start.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class Text;
}

namespace mc::game {

class Level1Instructions : public Behaviour {
public:
    static void describe(ClassBuilder<Level1Instructions>& c);

    /// The instruction of build indices 1 to 3.
    static constexpr std::string_view kEliminateText = " Eliminate the Enemy Robots ";
    /// The instruction of build indices 10 to 12.
    static constexpr std::string_view kShootDownText = " Shoot down the Enemy Robots ";

    Ref<Object> InstructionPanel;  ///< the instruction panel; its continue button calls `OkBtn`
    Ref<Object> Robotcanvas;       ///< the robot form's on-screen controls
    Ref<Object> minimap;           ///< the minimap display
    Ref<Text> InstructiuonText;    ///< the panel's text line

    void onStart() override;

    /// The panel's continue button: play begins.
    void OkBtn();
};

}  // namespace mc::game
