/*
 * Formats a level's outcome as a single line of text, and reduces a file's bytes to a short string
 * that can be compared for equality.
 */
#include "app/autoplay/LevelResult.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace mc::app {

std::string LevelResult::describe() const {
    char line[96];
    std::snprintf(line, sizeof line, "level %d: %s in %.1f s, %d kill%s", index, won ? "won" : "lost",
                  seconds, kills, kills == 1 ? "" : "s");
    return line;
}

std::string fileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file still gives sixteen digits, so an empty result only means the file did not
    // open.
    if (!in) return "";
    std::uint64_t h = 14695981039346656037ULL;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<unsigned char>(*it);
        h *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace mc::app
