/*
 * Hides the listed objects at the start and lets movieclose bring them back after its wait and
 * disable the camera on its own object. OKLASER starts that sequence again and, like onStart,
 * resets the time scale and the sound pause.
 */
#include "game/frontend/Movie.h"

#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/world/World.h"
#include "platform/view/Camera.h"

namespace mc::game {

void Movie::describe(ClassBuilder<Movie>& c) {
    c.field("LaserPanel", &Movie::LaserPanel).field("Arreay", &Movie::Arreay);
    c.method("OKLASER", &Movie::OKLASER);
    c.sequence("movieclose", &Movie::movieclose);
}

void Movie::onStart() {
    world().setKeepScreenOn(true);
    for (const auto& o : Arreay) need(o).setActive(false);
    startSequence("movieclose");
    // The wait runs on the game clock, so a time scale of 0 left from before would keep the intro
    // from ending.
    clock().setTimeScale(1.0f);
    world().audio().setPaused(false);
}

void Movie::OKLASER() {
    need(LaserPanel).setActive(false);
    startSequence("movieclose");
    clock().setTimeScale(1.0f);
    world().audio().setPaused(false);
}

Task Movie::movieclose() {
    co_await Wait{kIntroSeconds};
    clock().setTimeScale(1.0f);
    for (const auto& o : Arreay) need(o).setActive(true);
    // Sounds are not placed in space here, so the camera is all there is to switch off.
    need(object().get<Camera>()).setEnabled(false);
}

}  // namespace mc::game
