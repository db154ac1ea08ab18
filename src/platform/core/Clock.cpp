#include "platform/core/Clock.h"

namespace mc {

void Clock::setTimeScale(float s) {
    if (!(s > 0.0f)) s = 0.0f;
    if (s == timeScale_) return;
    timeScale_ = s;
    if (onScaleChanged) onScaleChanged(s);
}

}  // namespace mc
