#include "game/state/Vocabulary.h"

#include <algorithm>
#include <cmath>

namespace mc::game {

int levelNumber(std::string_view name) {
    if (name.empty()) return 0;
    if (name[0] < '0' || name[0] > '9') return name[0] - '0';
    // Every leading digit counts, so that level "10" is ten rather than one.
    long long n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 1000000) break;
    }
    return static_cast<int>(n);
}

std::string wholeNumber(float value) {
    // Values out of range show the nearest end rather than overflowing the whole number.
    if (std::isnan(value)) return "0";
    return std::to_string(std::lround(std::clamp(value, -2.0e9f, 2.0e9f)));
}

}  // namespace mc::game
