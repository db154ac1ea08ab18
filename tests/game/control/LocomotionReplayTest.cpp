// The locomotion scene played from its touch input file (content/replays/locomotion.jsonl): the
// lion walks backward, walks, sprints, turns, slides along the garden wall, stops, jumps, and
// backs off turning left. Checked frame by frame through the runner and read back from the trace.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

// The garden wall's face towards the lion's start, and the lion's capsule radius.
constexpr float kWallFace = -5.4f;
constexpr float kLionRadius = 0.6f;
constexpr int kFrames = 600;

class LocomotionReplayTest : public ReplayFixture {
protected:
    app::RunOptions options(const std::string& tag) const {
        app::RunOptions o = replayOptions("locomotion", kFrames, tag);
        o.input = contentReplay("locomotion.jsonl");
        o.watch = {"Lion"};
        return o;
    }
};

TEST_F(LocomotionReplayTest, TheLionWalksSprintsTurnsSlidesAlongTheWallAndJumps) {
    const app::RunOptions o = options("stepped");
    std::string error;
    auto runner = app::Runner::create(o, error);
    ASSERT_TRUE(runner) << error;
    Object* lion = runner->world().findPath("Lion");
    ASSERT_NE(lion, nullptr);
    const Vec3 start = lion->position();

    std::vector<Vec3> at(kFrames + 1);
    for (int f = 1; f <= kFrames; ++f) {
        runner->step(f, o.dt);
        at[f] = lion->position();
        ASSERT_LE(at[f].z, kWallFace - kLionRadius + 1e-3f) << "the lion passed the wall in frame " << f;
        // On the street, or lifted a unit over its capsule while the jump clip plays.
        const float lift = at[f].y - start.y;
        ASSERT_TRUE(std::abs(lift) < 1e-4f || std::abs(lift - 1.0f) < 1e-4f) << "frame " << f << " lift " << lift;
    }
    EXPECT_NEAR(at[370].y, start.y + 1.0f, 1e-4f) << "in the air after the jump button";
    EXPECT_NEAR(at[kFrames].y, start.y, 1e-4f) << "back on the street";
    runner->finish();

    // Backward from the dead zone at 0.75 units a second (frames 10 to 70), then forward at 1.5.
    EXPECT_NEAR(at[69].z - at[10].z, -0.75f * 59.0f / 60.0f, 0.02f);
    EXPECT_NEAR(at[159].z - at[100].z, 1.5f * 59.0f / 60.0f, 0.03f);
    // The sprint, straight on: 4.5 units a second.
    EXPECT_NEAR(at[193].z - at[170].z, 4.5f * 23.0f / 60.0f, 0.06f);
    // Against the wall it keeps sliding sideways (east) at the sprint's share along the wall.
    EXPECT_NEAR(at[280].z, kWallFace - kLionRadius, 0.03f);
    EXPECT_NEAR(at[299].z, at[280].z, 1e-3f);
    EXPECT_GT(at[299].x - at[280].x, 0.5f);
    // Stopped: nothing moves it while the stick is free, jump included.
    EXPECT_EQ(Vec2(at[449].x, at[449].z), Vec2(at[345].x, at[345].z));
    // Backing off from the wall.
    EXPECT_LT(at[560].z, at[450].z - 0.5f);

    const auto trace = readJsonLines(o.trace);
    std::vector<std::string> clips, logs, sounds;
    for (const auto& l : trace) {
        if (l["event"] == "clip_played" && l["path"] == "Lion") clips.push_back(l["clip"]);
        if (l["event"] == "log") logs.push_back(l["line"]);
        if ((l["event"] == "activated" || l["event"] == "deactivated") &&
            (l["path"] == "RunningSound" || l["path"] == "SprintEffect"))
            sounds.push_back(l["event"].get<std::string>() + " " + l["path"].get<std::string>());
    }
    EXPECT_EQ(clips,
              (std::vector<std::string>{"idle", "walk", "run", "walk", "idle", "Jump", "walk", "idle"}));
    EXPECT_EQ(logs, (std::vector<std::string>{"JoystickTouch", "JoystickTouch"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"activated RunningSound", "activated SprintEffect",
                                                "deactivated SprintEffect", "deactivated RunningSound",
                                                "activated RunningSound", "deactivated RunningSound"}));

    // The final line gives the watched pose: backed off and turned about 40 degrees left.
    const Json& fin = trace.back();
    ASSERT_EQ(fin["event"], "final");
    const Json& pose = fin["watch"]["Lion"];
    EXPECT_NEAR(pose["position"][0].get<float>(), -10.433f, 0.01f);
    EXPECT_NEAR(pose["position"][1].get<float>(), 0.05f, 1e-3f);
    EXPECT_NEAR(pose["position"][2].get<float>(), -7.222f, 0.01f);
    EXPECT_NEAR(pose["rotation"][1].get<float>(), 359.274f, 0.05f);
    EXPECT_EQ(fin["joystick.joyR"], false);
}

TEST_F(LocomotionReplayTest, TheWholeHeadlessRunGivesTheSameTraceAsTheSteppedOne) {
    const app::RunOptions stepped = options("stepped"), whole = options("whole");
    std::string error;
    auto runner = app::Runner::create(stepped, error);
    ASSERT_TRUE(runner) << error;
    for (int f = 1; f <= kFrames; ++f) runner->step(f, stepped.dt);
    runner->finish();
    runner.reset();

    const ReplayRun run = runReplay(whole);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::string a = readFile(stepped.trace);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(sameTrace(a, run.trace));
}

}  // namespace
}  // namespace mc::test
