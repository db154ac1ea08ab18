#include "game/state/Vocabulary.h"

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

}  // namespace mc::game
