// The scripted player's line per level and the digest that pins a recorded trace.
#include <gtest/gtest.h>

#include <fstream>

#include "app/autoplay/LevelResult.h"
#include "game/GameFixture.h"

namespace mc::app {
namespace {

TEST(LevelResultTest, OneLinePerLevel) {
    // Seconds round to one decimal (41.26 gives 41.3, 0.04 gives 0.0), and just a count of 1 takes
    // the singular "kill".
    EXPECT_EQ((LevelResult{2, true, 41.26, 3}).describe(), "level 2: won in 41.3 s, 3 kills");
    EXPECT_EQ((LevelResult{11, false, 300.0, 1}).describe(), "level 11: lost in 300.0 s, 1 kill");
    EXPECT_EQ((LevelResult{7, false, 0.04, 0}).describe(), "level 7: lost in 0.0 s, 0 kills");
}

TEST(LevelResultTest, TheDigestIsTheFileBytesFnv1a) {
    test::TempDir dir;
    const auto write = [&](const std::string& name, const std::string& text) {
        // Binary mode keeps each newline a single byte on every platform, and the temporary stream
        // closes at the semicolon, so the text is written out before `fileDigest` reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    // With no bytes to mix in, 64-bit FNV-1a returns its starting value.
    EXPECT_EQ(fileDigest(write("empty", "")), "cbf29ce484222325");
    EXPECT_EQ(fileDigest(write("a", "a")), "af63dc4c8601ec8c");
    EXPECT_NE(fileDigest(write("t1", "{\"frame\":1}\n")), fileDigest(write("t2", "{\"frame\":2}\n")));
    EXPECT_EQ(fileDigest((dir / "missing").string()), "");
}

}  // namespace
}  // namespace mc::app
