#include "game/actors/Timer.h"

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// The last seconds shown in red.
constexpr float kRedBelow = 10.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void Timer::describe(ClassBuilder<Timer>& c) {
    c.field("timer", &Timer::timer).field("Text", &Timer::Text).field("gameoverpanel", &Timer::gameoverpanel);
    c.method("Resettimre", &Timer::Resettimre);
}

void Timer::onUpdate() {
    mc::Text& display = need(Text);
    // White first every frame, so the red of the last seconds never sticks.
    display.color = kWhite;
    // The display shows the time before this frame's step; the colour follows the time after it.
    display.text = wholeNumber(timer);
    if (timer >= 0.0f) timer -= clock().deltaTime();
    if (timer < kRedBelow) display.color = kRed;
    if (timer < 0.0f) {
        need(gameoverpanel).setActive(true);
        display.setEnabled(false);
        timer = 0.0f;
        clock().setTimeScale(0.0f);
    }
}

void Timer::Resettimre() {
    timer = 0.0f;
    clock().setTimeScale(0.0f);
}

}  // namespace mc::game
