/*
 * Two flags and the bar's charge drive the weapon: a press raises `ishooting` and `droping`,
 * `onUpdate` drains the bar and fires while enough charge is left, and running dry or a release
 * clears both flags so that the bar refills. Once dry, it drains again only after another
 * `StartShootgun`.
 */
#include "game/weapons/Laser.h"

#include "game/weapons/EnergyBar.h"
#include "platform/core/Clock.h"

namespace mc::game {

void Laser::describe(ClassBuilder<Laser>& c) {
    c.field("timerbetweenshots", &Laser::timerbetweenshots)
        .field("range", &Laser::range)
        .field("effetsdisplaytime", &Laser::effetsdisplaytime)
        .field("filling", &Laser::filling);
    c.method("StartShootgun", &Laser::StartShootgun)
        .method("StopShootgun", &Laser::StopShootgun)
        .method("Shoot", &Laser::Shoot)
        .method("DisableEffects", &Laser::DisableEffects);
}

void Laser::onCreate() {
    gunline = object().get<LineRenderer>();
    need(gunline).setEnabled(false);
    need(filling).setFillAmount(1.0f);
}

void Laser::setBeam(bool on) { need(object().child(0)).setActive(on); }

void Laser::onUpdate() {
    Image& bar = need(filling);
    energy::colour(bar);
    bool refilling = true;
    if (droping) refilling = energy::drain(bar, droping);
    if (refilling) {
        setBeam(false);
        energy::refill(bar);
        ishooting = false;
    }
    timer += clock().deltaTime();
    // The charge is tested after this frame's drain: from a full 1.0, at 0.01 per frame, only
    // about the first ten frames can fire.
    if (timer >= timerbetweenshots && ishooting && bar.fillAmount() >= energy::kReady && droping) {
        setBeam(true);
        Shoot();
    }
    // `Shoot` zeroes the timer, so by default the line goes off once 0.15 * 0.2 = 0.03 s have
    // passed.
    if (timer >= timerbetweenshots * effetsdisplaytime) DisableEffects();
}

void Laser::StartShootgun() {
    ishooting = true;
    droping = true;
}

void Laser::StopShootgun() {
    ishooting = false;
    droping = false;
    setBeam(false);
}

void Laser::Shoot() {
    timer = 0.0f;
    LineRenderer& line = need(gunline);
    line.setEnabled(true);
    const Vec3 from = object().position();
    line.setPointCount(2);
    line.setPoint(0, from);
    shootRay = {from, object().forward()};
    line.setPoint(1, shootRay.origin + shootRay.direction * range);
}

void Laser::DisableEffects() { need(gunline).setEnabled(false); }

}  // namespace mc::game
