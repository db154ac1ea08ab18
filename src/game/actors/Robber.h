#pragma once
// The getaway cut-scene: the robbers reach their car, vanish into it and drive off, and the
// chase's instruction panel follows.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class Text;
}

namespace mc::game {

class Robber : public Behaviour {
public:
    static void describe(ClassBuilder<Robber>& c);

    /// The instruction of the robbers' chase (build indices 4 to 6).
    static constexpr std::string_view kChaseText = " Chase the Robbers Car ";
    /// The instruction of the gangster chase (build indices 7 to 9).
    static constexpr std::string_view kShootDownText = " Shoot down the Gangster Car before it reaches the enemy hideout ";

    Ref<Object> Robber1;           ///< a robber; hidden when they reach the car
    Ref<Object> Robber2;           ///< the other robber
    Ref<Object> smokeparticle;     ///< exhaust smoke, shown for the start of the getaway
    Ref<Object> Tyreparticle;      ///< tyre dust, shown from the start of the getaway on
    Ref<Object> car;               ///< the getaway car, with a disabled `AgentTraffic`
    Ref<Object> RobotController;   ///< the robot form's controller, shown when the cut-scene ends
    Ref<Object> MovieCam;          ///< the cut-scene camera, hidden when it ends
    Ref<Object> ChaseCArHelath;    ///< the chased car's life bar, shown when the car drives off
    Ref<Object> Tyre;              ///< a wheel of the car, with a disabled `Rotation`
    Ref<Object> Tyre1;             ///< the other wheel
    Ref<Object> minimap;           ///< the minimap display
    Ref<Object> RobotCanvas;       ///< the robot form's on-screen controls
    Ref<Object> InstructionPanel;  ///< the instruction panel; its continue button calls `OkBtn`
    Ref<Text> InstructiuonText;    ///< the panel's text line

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    /// The panel's continue button: the chase begins.
    void OkBtn();
    /// The getaway: smoke, the car drives off, then the instruction panel (7.5 s in all).
    Task smokeOn();
};

}  // namespace mc::game
