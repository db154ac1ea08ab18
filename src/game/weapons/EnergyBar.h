#pragma once
// The energy bar that the gun and the laser share: green when full, drained after a shot and
// refilled slowly, by fixed steps per frame.
#include "platform/ui/Ui.h"

namespace mc::game::energy {

/// Least charge for a shot.
inline constexpr float kReady = 0.9f;
/// From this charge up the bar is green.
inline constexpr float kFull = 0.99f;
/// Drained per frame after a shot.
inline constexpr float kDrain = 0.01f;
/// At or below this charge the drain ends.
inline constexpr float kEmpty = 0.01f;
/// Refilled per frame while not draining.
inline constexpr float kRefill = 0.0005f;

/// Green from `kFull` up, else white.
inline void colour(Image& bar) {
    bar.color = bar.fillAmount() >= kFull ? Color(0.0f, 1.0f, 0.0f, 1.0f) : Color(1.0f);
}

/// One frame of the drain. Returns true (and clears `draining`) when the bar has run down, so
/// that the caller goes on to refill in the same frame.
inline bool drain(Image& bar, bool& draining) {
    bar.setFillAmount(bar.fillAmount() - kDrain);
    if (bar.fillAmount() > kEmpty) return false;
    draining = false;
    return true;
}

/// One frame of the refill.
inline void refill(Image& bar) { bar.setFillAmount(bar.fillAmount() + kRefill); }

}  // namespace mc::game::energy
