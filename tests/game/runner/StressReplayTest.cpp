// The stress scene through the headless runner: the robot walks and turns among 200 enemies whose
// guns keep about a thousand bullets in flight, with 300 civilians and 100 cars about. The same
// input gives the same trace, line for line, bullets and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Long enough for every kind of gun to fire again and again and for bullets to come and go by
// the thousand: half a minute of play, and ten seconds in the sanitized build, whose frames here
// take about a tenth of a second, so that its two runs stay within about three minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 600;
#else
constexpr int kFrames = 1800;
#endif

/// Every 4 s the robot walks forward, turns right, walks back and stands.
void writeInput(const fs::path& file) {
    std::vector<Json> lines;
    auto axis = [&](int frame, float horizontal, float vertical) {
        lines.push_back({{"frame", frame}, {"axis", {{"Horizontal", horizontal}, {"Vertical", vertical}}}});
    };
    for (int f = 1; f + 240 <= kFrames; f += 240) {
        axis(f, 0.0f, 1.0f);
        axis(f + 60, 1.0f, 0.0f);
        axis(f + 90, 0.0f, -1.0f);
        axis(f + 150, 0.0f, 0.0f);
    }
    writeJsonLines(file, lines);
}

class StressReplayTest : public ReplayFixture {
protected:
    std::string run(const std::string& tag) {
        app::RunOptions o = replayOptions("stress", kFrames, tag);
        o.input = (dir / "input.jsonl").string();
        o.watch = {"RobotBody", "Level/Controls/RobotControls/HealthCanvas/Health/Fill"};
        writeInput(o.input);
        const ReplayRun r = runReplay(o);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.trace;
    }
};

TEST_F(StressReplayTest, TheSamePlayTwiceGivesTheSameTraceLineForLine) {
    const std::string first = run("first");
    const std::string second = run("second");
    const std::vector<Json> lines = jsonLines(first);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "final");
    EXPECT_EQ(lines.back()["frame"], kFrames);
    // The guns did fire, and their bullets went: the run was the crowded one.
    int created = 0, destroyed = 0;
    for (const Json& l : lines) {
        if (l["event"] == "created" && l["tag"] == "EnemyBullet") ++created;
        if (l["event"] == "destroyed" && l["tag"] == "EnemyBullet") ++destroyed;
    }
    EXPECT_GT(created, 2 * kFrames);
    EXPECT_GT(destroyed, kFrames);
    EXPECT_TRUE(sameTrace(first, second));
}

}  // namespace
}  // namespace mc::test
