#pragma once
// What the joysticks that update every frame share: the knob that follows a pointer within its
// radius, the turn and the walk of the body through its character mover, the two ways of taking
// a finger (by finger identifier with the mouse elsewhere, or by place in the touch list), and the
// keys and gamepad stick that drag the knob while no finger or mouse holds it.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/CharacterMover.h"

namespace mc {
class ScreenElement;
}

namespace mc::game {

class StickVariant : public Behaviour {
public:
    /// Registers the fields every variant shares, under their own names, for class `T`.
    template <class T>
    static void describeStick(ClassBuilder<T>& c) {
        c.template field<bool>("isMovingBackWard", &T::isMovingBackWard)
            .template field<float>("playerSpeed", &T::playerSpeed)
            .template field<float>("maxJoyDelta", &T::maxJoyDelta);
    }

    bool isMovingBackWard = false;  ///< the knob lay below the backward line at the last knob update
    float playerSpeed = 0.0f;       ///< base speed of the body, world units per second
    float maxJoyDelta = 0.05f;      ///< largest knob distance from its resting place, viewport units

    /// The point (screen pixels) the keys and the gamepad stick of `in` drag a knob resting at
    /// `rest` (viewport) to, at the edge of radius `maxJoyDelta` in their direction; nothing while
    /// they are centred.
    static std::optional<Vec2> keyPointer(const Input& in, Vec3 rest, float maxJoyDelta);

    /// The place in the touch list of `in` of the first touch that lies on `knob`; −1 when none
    /// does or there is no knob.
    static int touchOnKnob(const Input& in, const ScreenElement* knob);

    /// Updates the knob from the current pointer; returns its new place (viewport coordinates).
    virtual Vec3 moveJoyStick() = 0;
    /// Turns and walks the body by the last deflection.
    virtual void moveHorseWithRotation() = 0;
    /// Plays the clips of a released stick.
    virtual void runIdleAnim() = 0;
    /// Plays the clips of a moving stick: 0 and 1 walking, 2 running (by variant).
    virtual void runWalkAnim(int animIndexX) = 0;

protected:
    /// Takes the knob (this object) and its resting place, and the mover of `body`.
    void takeKnob(Object& body);
    /// Places the knob after the pointer (`pointer_`, pixels): clamped to the radius, with
    /// `joyDelta` and `distanceSpeed` updated and `isMovingBackWard` set when the knob lay below
    /// viewport height `backwardLine` before this update. Returns the new knob place.
    Vec3 followPointer(float backwardLine);
    /// Turns `body` about its own axes by up × deflection × `degrees` and walks it forward by the
    /// frame time × `playerSpeed` × `speed` through the mover.
    void turnAndWalk(Object& body, float degrees);
    /// Puts the knob back on its resting place.
    void restKnob();

    /// Key Z down starts the sprint, key Z up ends it.
    void sprintKey(bool& isrunning);
    /// Speed rules of the robot and flying variants that follow a finger by its identifier:
    /// near the centre or below the line walks backward and ends the sprint.
    void fingerSpeedRules(bool& isrunning);
    /// Speed rules of the robot and flying variants that follow a touch by its place in the
    /// list: a backward walk needs a small deflection and a low knob.
    void listSpeedRules(bool isrunning);

    /// Every-frame input of the variants that follow a finger by its identifier on phones and
    /// the mouse elsewhere; `held` is the held flag (class-wide or per object) the variant keeps.
    void followFingerOrMouse(bool& held);
    /// Every-frame input of the variants that follow a touch by its place in the touch list.
    void followTouchInList(bool& held);
    /// Called after the stick let go of its finger or mouse (the knob is back at rest already).
    virtual void onReleased(bool fingerEnded) { (void)fingerEnded; }

    float speed = 1.0f;               ///< speed factor of the motion
    Vec3 joystickOrigionalpos{0.0f};  ///< the knob's resting place, viewport coordinates
    Vec3 joyDelta{0.0f};              ///< steering deflection: (−knob dy, 0, knob dx)
    Ref<Object> joyTrans;             ///< the knob: this object
    float distanceSpeed = 0.0f;       ///< the knob's distance from its resting place, viewport units
    Ref<CharacterMover> controller;   ///< the body's mover
    Vec2 TouchPosition{0.0f};         ///< screen pixels of the touch that lay on the knob this frame
    int fingerId = 0;                 ///< finger identifier followed; −1 after a release
    int touchToWatch = -1;            ///< place in the touch list of the captured touch; −1 when none
    Vec2 pointer_{0.0f};              ///< where the knob is dragged this update, screen pixels

private:
    /// Drags the knob by the keys while nothing else holds it; lets go when they come back.
    void steerByKeys(bool held);
    /// Knob to rest, flag down, idle clips.
    void release(bool& held, bool fingerEnded);

    bool keySteering_ = false;
};

}  // namespace mc::game
