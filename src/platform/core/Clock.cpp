#include "platform/core/Clock.h"

namespace mc {

void Clock::setTimeScale(float s) {
    if (!(s > 0.0f)) s = 0.0f;
    // An endless scale would make the fixed steps of one frame endless too.
    if (s > kMaxTimeScale) s = kMaxTimeScale;
    if (s == timeScale_) return;
    timeScale_ = s;
    if (onScaleChanged) onScaleChanged(s);
}

}  // namespace mc
