#pragma once
// The robot's joystick that follows a finger by its identifier on phones and the mouse elsewhere,
// once a frame, with the gun's idle and walking poses and a sprint on key Z or a held button.
#include "game/control/StickVariant.h"

namespace mc::game {

class PlayerJoyStickMouse1 : public StickVariant {
public:
    static void describe(ClassBuilder<PlayerJoyStickMouse1>& c);

    Ref<Object> gun;          ///< the gun held by the robot
    Ref<Object> emptygamobj;  ///< marker whose local position is the gun's walking position
    Ref<Object> player;       ///< the robot body, with its character mover
    Ref<Object> panthar;      ///< its clip player plays "shootidle", "shootwalk" and "run"
    bool isrunning = false;   ///< sprint on

    /// The stick is held; shared by every joystick of this class.
    static inline bool isJoyStickTouched = false;

    void onStart() override;
    void onUpdate() override;

    Vec3 moveJoyStick() override;
    void moveHorseWithRotation() override;
    void runIdleAnim() override;
    void runWalkAnim(int animIndexX) override;
    /// The sprint button went down.
    void runactive();
    /// The sprint button came up.
    void runUpactive();

private:
    Vec3 gunstartposition{0.0f};
};

}  // namespace mc::game
