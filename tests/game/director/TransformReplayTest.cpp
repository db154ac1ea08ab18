// The transformation replay of content/replays: a headless run of level 2 that leaves the
// instructions and the lion tip, transforms lion → robot → car → lion with the buttons and
// continues the robot and car tips; its trace is checked line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

class TransformReplayTest : public ReplayFixture {};

TEST_F(TransformReplayTest, LionRobotCarLionEndsInTheLionFormWithTheClockRunning) {
    app::RunOptions o = replayOptions("2", 900);
    o.input = contentReplay("transform.jsonl");
    const ReplayRun run = runReplay(o);
    ASSERT_TRUE(ranCleanly(run));
    const auto trace = run.lines();
    ASSERT_FALSE(trace.empty());

    // What the player sees, in order: each transformation slows the clock, the form's control set
    // takes over, and the first robot and car forms stop the clock for their tips.
    std::vector<std::string> story;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        if (e == "clock_scale") {
            const float s = l["scale"];
            story.push_back(s == 1.0f ? "clock 1" : s == 0.0f ? "clock 0" : s > 0.19f && s < 0.21f ? "clock 0.2" : "?");
        }
        if (e == "activated" && l["path"].get<std::string>().rfind("Level/Controls/", 0) == 0 &&
            l["path"].get<std::string>().find('/', 15) == std::string::npos)
            story.push_back("set " + l["path"].get<std::string>().substr(15));
        if (e == "store_written") story.push_back("store " + l["key"].get<std::string>());
    }
    const std::vector<std::string> expected = {
        "clock 0",   "store LionControllerTip", "clock 1",                  //
        "clock 0.2", "set RobotControls",       "clock 0",                  //
        "store RobotControllerTip",             "clock 1",                  //
        "clock 0.2", "set CarControls",         "clock 0",                  //
        "store CarControllerTip",               "clock 1",                  //
        "clock 0.2", "set LionControls",        "clock 1",
    };
    EXPECT_EQ(story, expected);

    const Json& last = trace.back();
    ASSERT_EQ(last["event"], "final");
    EXPECT_EQ(last["MainmenuScript.MorvikINT"], 0);
    EXPECT_EQ(last["scale"], 1.0);
    EXPECT_EQ(last["store"]["RobotControllerTip"], 1);
    EXPECT_EQ(last["store"]["CarControllerTip"], 1);
}

}  // namespace
}  // namespace mc::test
