#pragma once
// The flying horse's joystick that follows a finger by its identifier on phones and the mouse
// elsewhere, once a frame; the wings flap faster as the horse goes faster.
#include "game/control/StickVariant.h"

namespace mc::game {

class PlayerJoyStickMousefly : public StickVariant {
public:
    static void describe(ClassBuilder<PlayerJoyStickMousefly>& c);

    Ref<Object> player;      ///< the flying body, with its character mover
    Ref<Object> horsewings;  ///< its clip player plays the wings' "wingswalk"
    bool isrunning = false;  ///< sprint on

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
};

}  // namespace mc::game
