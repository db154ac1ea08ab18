#include "app/font/FontAtlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/font/BuiltInFont.h"

namespace mc::app {
namespace {

// The build bakes the font once; what it embedded must be what baking the font file gives now.
TEST(FontAtlasTest, TheBuiltInAtlasIsTheBakeOfTheFontFile) {
    FontAtlas baked;
    std::string error;
    ASSERT_TRUE(FontAtlas::bake(kDefaultFontPath, baked, error)) << error;
    const FontAtlas built = builtInFontAtlas();
    EXPECT_EQ(built.bakeSize, baked.bakeSize);
    EXPECT_EQ(built.ascent, baked.ascent);
    EXPECT_EQ(built.descent, baked.descent);
    EXPECT_EQ(built.lineGap, baked.lineGap);
    EXPECT_EQ(built.unitScale, baked.unitScale);
    EXPECT_EQ(built.width, baked.width);
    EXPECT_EQ(built.height, baked.height);
    EXPECT_TRUE(built.glyphs == baked.glyphs);
    EXPECT_TRUE(built.kerning == baked.kerning);
    EXPECT_TRUE(built.texels == baked.texels);
    EXPECT_TRUE(built.mipmaps == baked.mipmaps);
    EXPECT_FALSE(built.kerning.empty()) << "the font kerns, at least 'AV'";
    ASSERT_FALSE(built.mipmaps.empty());
    EXPECT_EQ(built.mipmaps.back().size(), 1u);
}

TEST(FontAtlasTest, AFileThatIsNoFontIsAnErrorNamingIt) {
    const auto path =
        std::filesystem::temp_directory_path() / ("mc-not-a-font-" + std::to_string(::getpid()));
    std::ofstream(path) << "not a font";
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(FontAtlas::bake(path.string(), atlas, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// Each smaller level samples the one above linearly at its texels' centres, rows first, with
// weights in 256ths; odd sizes round down and take their taps off the even grid.
struct MipCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> texels;
    std::vector<std::vector<std::uint8_t>> levels;
};

void PrintTo(const MipCase& c, std::ostream* os) {
    *os << c.name;
}

class FontAtlasMipTest : public testing::TestWithParam<MipCase> {};

TEST_P(FontAtlasMipTest, LevelsHalveTheOneAbove) {
    FontAtlas atlas;
    atlas.width = GetParam().width;
    atlas.height = GetParam().height;
    atlas.texels = GetParam().texels;
    atlas.makeMipmaps();
    EXPECT_EQ(atlas.mipmaps, GetParam().levels);
    for (std::size_t level = 0; level < atlas.mipmaps.size(); ++level) {
        EXPECT_EQ(atlas.mipmaps[level].size(),
                  static_cast<std::size_t>(atlas.levelWidth(static_cast<int>(level) + 1) *
                                           atlas.levelHeight(static_cast<int>(level) + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FontAtlasMipTest,
    testing::Values(
        // Pairs average with halves rounded up, whichever side is brighter.
        MipCase{"even row", 4, 1, {0, 1, 255, 254}, {{1, 255}, {128}}},
        // Rows first: (10+20+1)/2 = 15 and (30+41+1)/2 = 36, then (15+36+1)/2 = 26.
        MipCase{"square", 2, 2, {10, 20, 30, 41}, {{26}}},
        // Three texels to one: the middle one, unblended.
        MipCase{"odd row", 3, 1, {10, 200, 30}, {{200}}},
        // Five rows to two: three quarters of row 1 over row 0, a quarter of row 4 over row 3.
        MipCase{"odd column", 1, 5, {0, 100, 0, 0, 200}, {{75, 50}, {63}}},
        MipCase{"one texel", 1, 1, {7}, {}}),
    [](const testing::TestParamInfo<MipCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
}  // namespace mc::app
