#pragma once
// A looping sound played at another rate, and so another pitch: the mixer hands over its own copy
// of the sound, and this writes the sound's samples over it, read from a position of its own that
// moves `rate` samples per sample (linear interpolation between neighbours, round the loop).
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace mc::app {

class VoiceRate {
public:
    /// Reads `frames` frames of `channels` interleaved 16-bit samples at `samples` (borrowed; they
    /// must outlive this), from the first frame on.
    VoiceRate(const std::int16_t* samples, std::size_t frames, int channels)
        : samples_(samples), frames_(frames), channels_(channels) {}

    /// Samples read per sample written, from the next `fill` on; safe to call from any thread.
    void setRate(float rate) { rate_.store(rate, std::memory_order_relaxed); }
    /// The rate now.
    float rate() const { return rate_.load(std::memory_order_relaxed); }

    /// Writes `frames` frames of the same layout to `out`, going on where the last call stopped.
    void fill(std::int16_t* out, std::size_t frames);

private:
    const std::int16_t* samples_;
    std::size_t frames_;
    int channels_;
    double position_ = 0.0;  // in frames, 0..frames_
    std::atomic<float> rate_{1.0f};
};

}  // namespace mc::app
