#pragma once
// The flying horse's touch joystick: follows a touch by its place in the touch list, once a
// frame, flaps the wings with the motion, shows a particle effect while held and plays the flying
// body clip when let go; a toggle button starts and ends the sprint.
#include "game/control/StickVariant.h"

namespace mc::game {

class PlayerJoyStickfly : public StickVariant {
public:
    static void describe(ClassBuilder<PlayerJoyStickfly>& c);

    Ref<Object> player;              ///< the flying body, with its character mover
    Ref<Object> panthar;             ///< its clip player plays the flying body clip "run2"
    Ref<Object> particle;            ///< effect shown while the stick is held
    Ref<Object> horsewings;          ///< its clip player plays the wings' "wingswalk"
    bool isJoyStickTouched = false;  ///< the stick is held; one flag per object
    bool isrunning = false;          ///< sprint on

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
    /// Ends the sprint.
    void runFalseCheck();
    /// The sprint toggle: each press flips it.
    void run();
    /// Ends the sprint without flipping the toggle.
    void runup();

private:
    bool orao = false;
};

}  // namespace mc::game
