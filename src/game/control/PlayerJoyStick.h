#pragma once
// The robot's touch joystick: follows a touch by its place in the touch list, once a frame, with
// the gun's idle and walking poses; a backward walk needs a small deflection and a low knob.
#include "game/control/StickVariant.h"

namespace mc::game {

class PlayerJoyStick : public StickVariant {
public:
    static void describe(ClassBuilder<PlayerJoyStick>& c);

    Ref<Object> gun;                 ///< the gun held by the robot
    Ref<Object> emptygamobj;         ///< marker whose local position is the gun's walking position
    Ref<Object> player;              ///< the robot body, with its character mover
    Ref<Object> panthar;             ///< its clip player plays "shootidle", "shootwalk" and "run"
    bool isJoyStickTouched = false;  ///< the stick is held; one flag per object
    bool isrunning = false;          ///< sprint on

    void onStart() override;
    void onUpdate() override;

    Vec3 moveJoyStick() override;
    void moveHorseWithRotation() override;
    void runIdleAnim() override;
    void runWalkAnim(int animIndexX) override;
    /// The sprint button went down; the pressing object is ignored.
    void runactive(Object* pressed);
    /// The sprint button came up; the pressing object is ignored.
    void runUpactive(Object* pressed);
    /// Ends the sprint.
    void runFalseCheck();

private:
    Vec3 gunstartposition{0.0f};
};

}  // namespace mc::game
