#include "platform/services/Random.h"

namespace mc {

// Drawn by hand rather than through std::uniform_*_distribution, whose results differ between
// standard libraries: a replay must give the same numbers everywhere.
float Random::range(float min, float max) {
    const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(gen_() % span));
}

}  // namespace mc
