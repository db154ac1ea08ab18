// The command line of the game binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/RunOptions.h"
#include "game/runner/CommandLine.h"

namespace mc::app {
namespace {

using test::parseCommandLine;

// Only the headless flag is given, so every other value checked here is a default. The three file
// options default to empty strings.
TEST(RunOptionsTest, DefaultsAreBuildIndexZeroAtSixtyFramesASecondOnA720pScreen) {
    const auto p = parseCommandLine({"--headless"});
    // An assert, because the lines below dereference the options, which are empty when parsing
    // failed; the parser's message is then printed.
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->headless);
    EXPECT_EQ(p.options->scene, "0");
    EXPECT_FLOAT_EQ(p.options->dt, 1.0f / 60.0f);
    EXPECT_EQ(p.options->width, 1280);
    EXPECT_EQ(p.options->height, 720);
    EXPECT_TRUE(p.options->input.empty());
    EXPECT_TRUE(p.options->trace.empty());
    EXPECT_TRUE(p.options->store.empty());
}

TEST(RunOptionsTest, ReadsEveryOption) {
    // The scene is kept as text, so a name such as menu works as well as an index. The size is
    // split at the x into 800 and 600, and the lone dash for the trace is passed on unchanged.
    const auto p = parseCommandLine({"--headless", "--scene", "menu", "--frames", "90", "--dt", "0.02", "--size", "800x600",
                          "--input", "in.jsonl", "--trace", "-", "--store", "s.json"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->scene, "menu");
    EXPECT_EQ(p.options->frames, 90);
    EXPECT_FLOAT_EQ(p.options->dt, 0.02f);
    EXPECT_EQ(p.options->width, 800);
    EXPECT_EQ(p.options->height, 600);
    EXPECT_EQ(p.options->input, "in.jsonl");
    EXPECT_EQ(p.options->trace, "-");
    EXPECT_EQ(p.options->store, "s.json");
}

// The expected text is either the option or the bad value itself, as with ten and 12x. The value
// 12x shows that digits followed by other characters are refused, and nan that the step check
// covers a value for which every ordering comparison is false.
TEST(RunOptionsTest, ABadOptionIsRefusedWithAMessageNamingIt) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--headless", "--frames"}, "--frames"},
        {{"--headless", "--frames", "ten"}, "ten"},
        {{"--headless", "--frames", "-1"}, "--frames"},
        {{"--headless", "--frames", "12x"}, "12x"},
        {{"--headless", "--dt", "0"}, "--dt"},
        {{"--headless", "--dt", "-0.1"}, "--dt"},
        {{"--headless", "--dt", "nan"}, "--dt"},
        {{"--headless", "--dt", "2"}, "--dt"},
        {{"--headless", "--size", "1280"}, "--size"},
        {{"--headless", "--size", "0x720"}, "--size"},
        {{"--headless", "--size", "1280x720x3"}, "--size"},
        {{"--headless", "--input"}, "--input"},
        {{"--headless", "--trace"}, "--trace"},
        {{"--headless", "--store"}, "--store"},
        {{"--headless", "--scene"}, "--scene"},
    };
    for (const auto& [args, named] : cases) {
        const auto p = parseCommandLine(args);
        // The arguments are joined only to identify the case in a failure message.
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_FALSE(p.options) << line;
        EXPECT_NE(p.error.find(named), std::string::npos) << line << "-> " << p.error;
    }
}

TEST(RunOptionsTest, TheUsageNamesTheHeadlessOptions) {
    const std::string u = usage();
    // A new headless option belongs in this list too, or its absence from the usage text goes
    // unnoticed.
    for (const char* o : {"--headless", "--scene", "--frames", "--dt", "--size", "--input", "--trace", "--store"})
        EXPECT_NE(u.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace mc::app
