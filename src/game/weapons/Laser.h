#pragma once
// The beam weapon with an energy bar. Holding its button drains the bar; while the bar is still
// nearly full it fires beam shots that draw a line the full range and switch on the beam object
// (the object's child 0) that does the damage, which stays on until the drain ends or the button
// is let go. The bar's steps are per frame, not per second.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/draw/LineRenderer.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class Laser : public Behaviour {
public:
    static void describe(ClassBuilder<Laser>& c);

    /// Least time between two beam shots, seconds.
    float timerbetweenshots = 0.15f;
    /// Length of the drawn beam line, world units.
    float range = 100.0f;
    /// The line shows for `timerbetweenshots` times this after each shot.
    float effetsdisplaytime = 0.2f;
    /// The energy bar (fill amount 0..1).
    Ref<Image> filling;

    void onCreate() override;
    void onUpdate() override;

    /// The laser button pressed.
    void StartShootgun();
    /// The laser button released: the beam object goes off at once.
    void StopShootgun();
    /// One beam shot: the line from the laser along its forward axis, `range` long.
    void Shoot();
    /// Hides the beam line.
    void DisableEffects();

private:
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f};
    };
    void setBeam(bool on);

    float timer = 0.0f;  // seconds since the last shot
    Ray shootRay;        // the last shot
    Ref<LineRenderer> gunline;
    bool ishooting = false;  // the button is held and the bar has not run dry
    bool droping = false;    // the bar drains
};

}  // namespace mc::game
