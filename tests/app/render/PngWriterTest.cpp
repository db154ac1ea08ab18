/*
 * Writes pictures with writePng and loads them again with stb_image to compare every colour byte,
 * then covers the writer's global settings and its error paths. The source pixels are RGBA with
 * the bottom row first, while the file is expected to hold RGB with the top row first, so the
 * comparison flips rows and skips alpha.
 */
#include "app/render/PngWriter.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>

namespace mc::app {
namespace {

// The process id keeps test processes that run at the same time from sharing a file.
std::string tempPng(const char* name) {
    return testing::TempDir() + name + std::to_string(::getpid()) + ".png";
}

// Bottom row first, as GL reads a picture back: flat runs, a gradient and noise, so that the
// rows pack with long matches, short ones and none.
std::vector<std::uint8_t> picture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // A fixed seed makes the same picture on each call, so a failure can be repeated.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Unsigned arithmetic wraps by definition. The generator steps for each pixel, since
            // alpha takes its low byte in the flat and gradient parts too.
            noise = noise * 1664525u + 1013904223u;
            // Width 97 gives flat columns 0 to 31, a gradient in 32 to 63 and noise from 64 on.
            // Width 1 has noise alone, as both limits round down to 0.
            if (x < width / 3) {
                p[0] = 40, p[1] = 90, p[2] = 200;
            } else if (x < 2 * width / 3) {
                p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y * 3), p[2] = 7;
            } else {
                p[0] = static_cast<std::uint8_t>(noise >> 24), p[1] = static_cast<std::uint8_t>(noise >> 16),
                p[2] = static_cast<std::uint8_t>(noise >> 8);
            }
            p[3] = static_cast<std::uint8_t>(noise);  // the file keeps no alpha
        }
    }
    return rgba;
}

TEST(PngWriterTest, FileHoldsEveryPixelTopRowFirstWithoutAlpha) {
    for (const auto& [width, height] :
         {std::pair{1, 1}, std::pair{3, 2}, std::pair{97, 61}, std::pair{640, 360}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<std::uint8_t> rgba = picture(width, height);
        const std::string path = tempPng("png_round_trip_");
        std::string error;
        ASSERT_TRUE(writePng(path, width, height, rgba, error)) << error;
        int w = 0, h = 0, channels = 0;
        // Asking for 0 channels keeps the file's own count, so the check for 3 below proves that
        // no alpha was stored.
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 0);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_EQ(channels, 3);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // File row 0 matches the last source row: at height 61, y = 0 reads row 60.
                const std::uint8_t* want = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
                const stbi_uc* got = data + (static_cast<std::size_t>(y) * width + x) * 3;
                // Mismatches are counted and checked once, so a broken picture gives one failure
                // instead of thousands.
                for (int c = 0; c < 3; ++c) wrong += got[c] != want[c];
            }
        }
        EXPECT_EQ(wrong, 0);
        stbi_image_free(data);
        std::remove(path.c_str());
    }
}

TEST(PngWriterTest, LeavesTheWriterSettingsAsItFoundThem) {
    // These are globals of stb_image_write, shared by everything in the process that writes a PNG.
    const int level = stbi_write_png_compression_level;
    const int filter = stbi_write_force_png_filter;
    const std::string path = tempPng("png_settings_");
    std::string error;
    ASSERT_TRUE(writePng(path, 4, 4, picture(4, 4), error)) << error;
    EXPECT_EQ(stbi_write_png_compression_level, level);
    EXPECT_EQ(stbi_write_force_png_filter, filter);
    std::remove(path.c_str());
}

TEST(PngWriterTest, WrongSizeOrUnwritablePathIsAnErrorNamingTheFile) {
    std::string error;
    // A 4 × 4 RGBA picture needs 64 bytes; this buffer has 63.
    EXPECT_FALSE(writePng(tempPng("png_short_"), 4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1), error));
    EXPECT_NE(error.find("png_short_"), std::string::npos) << error;
    // Without this the next check could be reading the first failure's text.
    error.clear();
    const std::string missing = testing::TempDir() + "no-such-folder/shot.png";
    EXPECT_FALSE(writePng(missing, 4, 4, picture(4, 4), error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace mc::app
