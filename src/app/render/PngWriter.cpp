#include "app/render/PngWriter.h"

#include <stb_image_write.h>

namespace mc::app {
namespace {

constexpr int kCompressionLevel = 5;  // the lightest that stb offers
// Rows go unfiltered: trying the five filters on every row cost twice the deflate itself, and the
// game's flat colours pack as small without them.
constexpr int kRowFilter = 0;

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() != pixels * 4) {
        error = path + ": picture of " + std::to_string(width) + "x" + std::to_string(height) + " has " +
                std::to_string(rgba.size()) + " bytes";
        return false;
    }
    // The screen has no transparency: keep colour only.
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    stbi_flip_vertically_on_write(1);
    // A light deflate: the default's deep match search costs a tenth of a second for one
    // screen-sized picture and saves a few percent of the file.
    const int level = stbi_write_png_compression_level;
    const int filter = stbi_write_force_png_filter;
    stbi_write_png_compression_level = kCompressionLevel;
    stbi_write_force_png_filter = kRowFilter;
    const int ok = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    stbi_write_png_compression_level = level;
    stbi_write_force_png_filter = filter;
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

}  // namespace mc::app
