#pragma once
// A single-shot gun with an energy bar: a shot needs a nearly full bar (0.9), empties it, and the
// bar then refills slowly. The bar's steps are per frame, not per second.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class Shoot : public Behaviour {
public:
    static void describe(ClassBuilder<Shoot>& c);

    /// The energy bar; its fill amount (0..1) is the gun's charge.
    Ref<Image> filling;
    /// The shell template (with a rigid body) copied for a shot; borrowed.
    Ref<Object> m_Shell;
    /// The muzzle.
    Ref<Object> m_FireTransform;
    /// Launch speed of the shell, world units per second.
    float m_MinLaunchForce = 15.0f;

    void onStart() override;
    void onUpdate() override;

    /// Bound to a button: fires one shell if the bar is charged.
    void Firing();

private:
    Ref<Object> Bulletss;               // the shell container, found by name at start
    float m_CurrentLaunchForce = 15.0f;  // speed of the next shell
    Ref<Object> shellInstance;          // the last shell fired
    bool droping = false;               // the bar drains after a shot
};

}  // namespace mc::game
