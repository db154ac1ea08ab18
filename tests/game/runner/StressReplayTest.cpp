// The stress scene through the headless runner: the robot walks and turns among 200 enemies whose
// guns keep about a thousand bullets in flight, with 300 civilians and 100 cars about. The same
// input gives the same trace, line for line, bullets and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "game/GameFixture.h"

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

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Every 4 s the robot walks forward, turns right, walks back and stands.
void writeInput(const fs::path& file) {
    std::ofstream out(file);
    auto axis = [&](int frame, float horizontal, float vertical) {
        out << Json{{"frame", frame}, {"axis", {{"Horizontal", horizontal}, {"Vertical", vertical}}}}.dump() << '\n';
    };
    for (int f = 1; f + 240 <= kFrames; f += 240) {
        axis(f, 0.0f, 1.0f);
        axis(f + 60, 1.0f, 0.0f);
        axis(f + 90, 0.0f, -1.0f);
        axis(f + 150, 0.0f, 0.0f);
    }
}

class StressReplayTest : public ::testing::Test {
protected:
    void SetUp() override { game::resetSharedStatics(); }
    void TearDown() override { game::resetSharedStatics(); }

    std::string run(const std::string& tag) {
        game::resetSharedStatics();
        app::RunOptions o;
        o.headless = true;
        o.scene = "stress";
        o.frames = kFrames;
        o.input = (dir / "input.jsonl").string();
        o.trace = (dir / (tag + "-trace.jsonl")).string();
        o.store = (dir / (tag + "-store.json")).string();
        o.watch = {"RobotBody", "Level/Controls/RobotControls/HealthCanvas/Health/Fill"};
        writeInput(o.input);
        ::testing::internal::CaptureStderr();
        const int exitCode = app::runHeadless(o);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 0) << err;
        return readFile(o.trace);
    }

    TempDir dir;
};

TEST_F(StressReplayTest, TheSamePlayTwiceGivesTheSameTraceLineForLine) {
    const std::string first = run("first");
    const std::string second = run("second");
    std::vector<Json> lines;
    std::stringstream ss(first);
    for (std::string line; std::getline(ss, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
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
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the traces part";
}

}  // namespace
}  // namespace mc::test
