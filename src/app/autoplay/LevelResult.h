#pragma once
// What the scripted player reports of each level, and the digest that pins a recorded run's trace.
#include <string>

namespace mc::app {

/// How one level ended.
struct LevelResult {
    int index = 0;         ///< build index of the level
    bool won = false;      ///< the completion panel showed (false: the failure panel, or time ran out)
    double seconds = 0.0;  ///< game-clock seconds since the level's scene loaded
    int kills = 0;         ///< enemies counted on the heads-up display

    /// One line: "level 2: won in 41.3 s, 3 kills".
    std::string describe() const;
};

/// The 64-bit FNV-1a digest of a file's bytes as 16 hex digits; empty when it cannot be read.
std::string fileDigest(const std::string& path);

}  // namespace mc::app
