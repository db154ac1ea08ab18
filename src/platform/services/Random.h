#pragma once
// Seeded random numbers, so that a replay repeats itself.
#include <cstdint>
#include <random>

namespace mc {

/// The game's random numbers; one generator per world.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    /// Restarts the sequence from `seed`.
    void seed(std::uint32_t s) { gen_.seed(s); }
    /// A float from `min` to `max`, both included.
    float range(float min, float max);
    /// A whole number from `min` (included) to `max` (excluded); `min` when the range is empty.
    int range(int min, int max);

private:
    std::mt19937 gen_;
};

}  // namespace mc
