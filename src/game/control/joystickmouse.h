#pragma once
// The lion's joystick that follows a finger by its identifier on phones and the mouse elsewhere,
// once a frame: the lion's own speed rules, a running sound and a jump that ends through the
// body's character motor.
#include <string>
#include <vector>

#include "game/control/StickVariant.h"

namespace mc::game {

class joystickmouse : public StickVariant {
public:
    static void describe(ClassBuilder<joystickmouse>& c);

    joystickmouse() { playerSpeed = 10.5f; }

    std::vector<Ref<Object>> player;  ///< candidate bodies; entry `a` turns, moves, carries mover and motor
    Ref<Object> player1;              ///< its clip player plays "idle", "walk" and "Jump"
    Ref<Object> runingsound;          ///< running sound: on during a walk of moderate deflection
    bool isJoyStickTouched = false;   ///< the stick is held; one flag per object
    std::vector<std::string> AnimationClipsIdle{"idle", "idle", "idle", "idle"};
    std::vector<std::string> AnimationClipsWalk{"walk", "walk", "walk", "run"};
    int animIndex = 1;  ///< entry of `AnimationClipsIdle` played at the next release; cycles 1, 2, 3

    /// A special move plays; the joystick must not replace its clip (written with joystick::joyR).
    static inline bool joyR = false;
    /// Index of the driven body.
    static inline int a = 0;

    void onStart() override;
    void onUpdate() override;

    Vec3 moveJoyStick() override;
    void moveHorseWithRotation() override;
    void runIdleAnim() override;
    void runWalkAnim(int animIndexX) override;
    void JumpButtonClickListener();

    Task OnJumpAnimEnd_coRoutine();

protected:
    void onReleased(bool fingerEnded) override;
};

}  // namespace mc::game
