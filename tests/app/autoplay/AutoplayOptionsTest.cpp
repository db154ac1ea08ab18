// The scripted player's command line, where its recording's expectations go, and the runner's
// hook that takes its moves: checked like the lines of an input file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/runner/InputScript.h"
#include "app/runner/RunOptions.h"
#include "game/runner/CommandLine.h"

namespace mc::app {
namespace {

using test::parseCommandLine;

TEST(AutoplayOptionsTest, ReadsTheScriptedPlayersOptions) {
    const auto p =
        parseCommandLine({"--autoplay", "--scene", "4", "--levels", "2", "--record", "run.jsonl", "--trace", "t.jsonl"});
    // An assertion, not an expectation: the lines below dereference `options`, which is empty when
    // the line is refused.
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->autoplay);
    EXPECT_EQ(p.options->scene, "4");
    EXPECT_EQ(p.options->levels, 2);
    EXPECT_EQ(p.options->record, "run.jsonl");
    // With no `--levels` the field holds 0, a value refused when typed (see the next test), so 0
    // can stand for "no limit given".
    const auto plain = parseCommandLine({"--autoplay"});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(plain.options->scene, "0");  // from the opening screen, through the menus
    EXPECT_EQ(plain.options->levels, 0);   // on to the last level
}

TEST(AutoplayOptionsTest, RefusesWhatDoesNotGoWithIt) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The first two cases leave out `--autoplay` on purpose; the third includes it so that the
    // count itself is what gets refused.
    for (const Case& c :
         {Case{{"--record", "r.jsonl"}, "--record and --levels go with --autoplay"},
          Case{{"--levels", "3"}, "--record and --levels go with --autoplay"},
          Case{{"--autoplay", "--levels", "0"}, "--levels needs a whole number of 1 or more, not '0'"},
          Case{{"--autoplay", "--input", "in.jsonl"}, "--autoplay plays by itself"},
          Case{{"--autoplay", "--headless"}, "--autoplay plays by itself"}}) {
        const auto p = parseCommandLine(c.args);
        EXPECT_FALSE(p.options) << c.args.front();
        // Each expected text need only occur somewhere in the message, so wording around it may
        // change freely.
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

TEST(AutoplayOptionsTest, TheExpectationsLieBesideTheRecording) {
    // The `.jsonl` ending is replaced, while a name without one just gains the suffix. The
    // playthrough test builds the same name from the recording's stem, so the two must stay in
    // step.
    EXPECT_EQ(expectPath("tests/playthroughs/level-02.jsonl"), "tests/playthroughs/level-02.expect.json");
    EXPECT_EQ(expectPath("run"), "run.expect.json");
}

TEST(AutoplayOptionsTest, MovesAreCheckedLikeTheLinesOfAnInputFile) {
    InputScript script = InputScript::fed("autoplay");
    EXPECT_TRUE(script.add({{"frame", 1}, {"button", "Level/HUD/PauseButton"}}));
    EXPECT_TRUE(
        script.add({{"frame", 3}, {"touches", {{{"id", 0}, {"phase", "began"}, {"x", 190}, {"y", 136}}}}}));
    const auto unknown = script.add({{"frame", 4}, {"teleport", true}});
    ASSERT_FALSE(unknown);
    // The feed's name stands where a file name would, and moves count from 1: two were accepted,
    // so the refused one is `autoplay:3`.
    EXPECT_EQ(unknown.error().file, "autoplay:3");
    EXPECT_EQ(unknown.error().field, "teleport");
    EXPECT_FALSE(script.add({{"frame", 4}, {"touches", {{{"id", 0}}}}}));  // a touch needs its place
}

}  // namespace
}  // namespace mc::app
