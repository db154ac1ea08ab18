#pragma once
// Writes pictures read back from GL to PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace mc::app {

/// Writes `rgba` (`width`×`height` RGBA bytes, bottom row first as GL reads them) to `path` as an
/// opaque RGB PNG, top row first; false with `error` naming the file when it cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace mc::app
