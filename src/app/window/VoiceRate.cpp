/*
 * Resamples a looped sound into the mixer's buffer: `fill` splits a fractional read position into
 * two neighbouring frames, blends them per channel, and keeps the position for the next call.
 */
#include "app/window/VoiceRate.h"

#include <cmath>
#include <cstring>

namespace mc::app {

void VoiceRate::fill(std::int16_t* out, std::size_t frames) {
    const std::size_t ch = static_cast<std::size_t>(channels_ > 0 ? channels_ : 1);
    if (frames_ == 0) {
        std::memset(out, 0, frames * ch * sizeof(std::int16_t));
        return;
    }
    const double step = static_cast<double>(rate());
    const double length = static_cast<double>(frames_);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t i = static_cast<std::size_t>(position_);
        const std::size_t j = i + 1 < frames_ ? i + 1 : 0;  // the loop's end joins its start
        const double t = position_ - static_cast<double>(i);
        for (std::size_t c = 0; c < ch; ++c) {
            const double a = samples_[i * ch + c];
            const double b = samples_[j * ch + c];
            out[f * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
        position_ += step;
        // `fmod` rather than one subtraction, as a large step can pass the end several times:
        // position 25 in a 10-frame loop becomes 5.
        if (position_ >= length) position_ = std::fmod(position_, length);
        if (!(position_ >= 0.0)) position_ = 0.0;  // a rate that is not a finite positive number
    }
}

}  // namespace mc::app
