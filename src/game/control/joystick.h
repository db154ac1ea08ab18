#pragma once
// The lion's on-screen touch joystick: captures one touch on its knob, moves the knob within a
// radius of its resting place, and turns the knob's deflection into turning, walking through the
// body's character mover, the body clips, the running sounds and the wings.
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/CharacterMover.h"

namespace mc::game {

class joystick : public Behaviour {
public:
    static void describe(ClassBuilder<joystick>& c);

    // Fields set by the scene.
    std::vector<Ref<Object>> player;  ///< candidate bodies; entry `a` turns, moves and carries the mover
    Ref<Object> player1;              ///< its clip player plays the body clips
    Ref<Object> runingsound;          ///< running sound, on while the stick is held without a sprint
    Ref<Object> fastruuning;          ///< sprint effect with an audio source; active while sprinting
    Ref<ClipPlayer> Unicorn;          ///< the wings' clip player ("wingswalk")
    bool isMovingBackWard = false;
    bool isrunning = false;
    bool abc = false;
    float playerSpeed = 1.5f;   ///< base speed, world units per second
    float maxJoyDelta = 0.05f;  ///< largest knob distance from its resting place, viewport units
    std::vector<std::string> AnimationClipsIdle{"idle", "idle", "idle", "idle"};
    std::vector<std::string> AnimationClipsWalk{"walk", "run", "walk", "Jump"};
    int animIndex = 1;

    /// Index into `player` of the driven body; nothing in the game changes it.
    static inline int a = 0;
    /// A special move plays: clip changes freeze and the running sounds stop.
    static inline bool joyR = false;
    /// The sprint blur is on.
    static inline bool BlurEffectON = false;
    /// The stick is held; shared by every joystick of this class.
    static inline bool isJoyStickTouched = false;

    // Engine moments
    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;

    // Operations
    Vec3 moveJoyStick();
    void moveHorseWithRotation();
    void runIdleAnim();
    void runWalkAnim(int animIndexX);
    void run();
    void runup();
    void JumpButtonClickListener();

    // Timed sequences
    Task OnJumpAnimEnd_coRoutine();

private:
    void release(bool forgetTouch);
    void steerByKeys();
    void jumpCentre(Vec3 centre);

    int touchToWatch = -1;
    float speed = 1.0f;
    Vec3 joystickOrigionalpos{0.0f};
    Vec3 joyDelta{0.0f};
    Ref<Object> joyTrans;
    float distanceSpeed = 0.0f;
    Ref<CharacterMover> controller;
    Ref<CharacterMover> controller1;
    std::optional<Vec2> keyDrag_;  ///< where the keys or gamepad stick drag the knob, pixels
};

}  // namespace mc::game
