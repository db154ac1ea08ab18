#pragma once
// The robot's rapid-fire shell launcher: while a fire button is held it copies a shell at the
// muzzle every 0.1 s and flickers its firing effect; releasing stops both. Each press adds its own
// stream, so holding both buttons fires two streams.
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class TankShooting : public Behaviour {
public:
    static void describe(ClassBuilder<TankShooting>& c);

    /// The shell template (with a rigid body) copied for each shot; borrowed.
    Ref<Object> m_Shell;
    /// The muzzle: position, rotation and forward axis of each shot.
    Ref<Object> m_FireTransform;
    /// Launch speed of every shell, world units per second.
    float m_MinLaunchForce = 15.0f;
    /// The firing effect (flash and sound), switched on and off while firing.
    Ref<Object> canvassound;
    /// The robot model's clip player, for the shooting clips.
    Ref<ClipPlayer> CharacterAnim;

    /// The player has failed; the shell launcher must stop.
    static inline bool whengameover = false;

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    /// First fire button pressed: starts the `Firing` and `FlashLabel` streams.
    void Fire();
    /// Second fire button pressed: the recoil clip in the robot's shooting mode, then the
    /// `Firing2` and `FlashLabel2` streams.
    void Fire2();
    /// Either fire button released: cancels every stream and hides the effect.
    void Fireee();
    /// One shell (the repeating calls of each stream).
    void Firing();
    void Firing2();
    /// Toggles the firing effect (the repeating calls of each stream).
    void FlashLabel();
    void FlashLabel2();

private:
    void fireShell();
    void toggleEffect();
    bool robotShooting() const;

    Ref<Object> Bulletss;               // the shell container, found by name at start
    float m_CurrentLaunchForce = 15.0f;  // speed of the next shell
    Ref<Object> shellInstance;          // the last shell fired
};

}  // namespace mc::game
