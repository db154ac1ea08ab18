// The proving ground "arena" through the runner with its two replays of content/replays: the robot
// that turns with its stick and shoots the enemies down wins (the kill counters, the completion
// panel); the robot that stands still is shot down (slow motion, grey, the failure panel). Each
// trace is the same on a second run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

const std::string kHealth = "Level/Controls/RobotControls/HealthCanvas/Health/Fill";
const std::string kBasicBar = "BasicEnemy/HealthBar/Fill";
const std::string kGunnerBar = "Gunner/Body/HealthBar/Fill";

/// The first frame of an event on a path (or of a clock change to `scale`), or -1.
long long firstFrame(const std::vector<Json>& trace, const std::string& event, const std::string& path) {
    for (const auto& l : trace)
        if (l["event"] == event && l.value("path", "") == path) return l["frame"].get<long long>();
    return -1;
}
/// The first frame from `from` on in which the clock changes to `scale`, or -1.
long long firstScale(const std::vector<Json>& trace, float scale, long long from = 2) {
    for (const auto& l : trace)
        if (l["event"] == "clock_scale" && l["frame"].get<long long>() >= from && l["scale"].get<float>() == scale)
            return l["frame"].get<long long>();
    return -1;
}
long long firstClip(const std::vector<Json>& trace, const std::string& path, const std::string& clip) {
    for (const auto& l : trace)
        if (l["event"] == "clip_played" && l["path"] == path && l["clip"] == clip) return l["frame"].get<long long>();
    return -1;
}
int count(const std::vector<Json>& trace, const std::string& event, const std::string& path) {
    int n = 0;
    for (const auto& l : trace)
        if (l["event"] == event && l.value("path", "") == path) ++n;
    return n;
}

class ArenaReplayTest : public ReplayFixture {
protected:
    /// Runs the replay with its trace and store under `tag` and returns the trace's text.
    std::string run(const std::string& replay, int frames, const std::string& tag) {
        app::RunOptions o = replayOptions("arena", frames, tag);
        o.input = contentReplay(replay);
        o.watch = {"RobotBody", kHealth, kBasicBar, kGunnerBar, "Level/HUD/Countdown/Time"};
        const ReplayRun r = runReplay(o);
        EXPECT_TRUE(ranCleanly(r));
        return r.trace;
    }
};

TEST_F(ArenaReplayTest, TheRobotShootsTheEnemiesDownAndTheArenaCompletes) {
    const std::string text = run("arena_win.jsonl", 600, "win");
    const auto trace = jsonLines(text);
    ASSERT_FALSE(trace.empty());
    ASSERT_EQ(trace.front()["event"], "scene_loaded");
    EXPECT_EQ(trace.front()["index"], -1) << "the arena is off the scene list";

    // The robot fired, and enemy guns of every kind fired back.
    int shells = 0, sentry = 0, turret = 0, bot = 0, burner = 0, gunner = 0;
    for (const auto& l : trace) {
        if (l["event"] != "created") continue;
        const std::string t = l["template"];
        if (t == "Level/Templates/Shell") ++shells;
        if (t.starts_with("Sentry/")) ++sentry;
        if (t.starts_with("Turret/")) ++turret;
        if (t.starts_with("ShooterBot/")) ++bot;
        if (t.starts_with("Burner/")) ++burner;
        if (t == "Arena/Templates/EnemyShot") ++gunner;
        // The guns hand their bullets to the one container; the aiming shooters' shots stay at the root.
        const bool aimed = t.starts_with("Burner/") || t.starts_with("ShooterBot/");
        if (l["tag"] == "EnemyBullet" && !aimed) {
            EXPECT_EQ(l["path"], "EnemyBullet/EnemyShot") << l.dump();
        }
    }
    EXPECT_GT(shells, 10);
    EXPECT_GT(sentry, 0);
    EXPECT_GT(turret, 0);
    EXPECT_GT(bot, 0);
    EXPECT_GT(burner, 0);
    EXPECT_GT(gunner, 0);

    // The gunner counts at its death, the standing enemy 3 s after its own; the burner burns down.
    const long long gunnerDown = firstClip(trace, "Gunner/Body", "death");
    const long long basicDown = firstClip(trace, "BasicEnemy", "death");
    ASSERT_GT(gunnerDown, 0);
    ASSERT_GT(basicDown, gunnerDown);
    const long long burnerDown = [&] {
        for (const auto& l : trace)
            if (l["event"] == "animator_param" && l["path"] == "Burner" && l["name"] == "death" && l["value"] == true)
                return l["frame"].get<long long>();
        return -1LL;
    }();
    EXPECT_GT(burnerDown, 0) << "the burner is shot down too";

    // The completion sequence: the pause button goes, 3 s later the panel shows and the clock stops.
    const long long noPause = firstFrame(trace, "deactivated", "Level/HUD/PauseButton");
    const long long complete = firstFrame(trace, "activated", "Level/Panels/completepanel");
    ASSERT_GT(noPause, 0);
    ASSERT_GT(complete, noPause);
    // The standing enemy counts 3 s (at 60 frames a second) after its death; the director sees the
    // row in its next frame.
    EXPECT_EQ(noPause - basicDown, 181);
    EXPECT_EQ(complete - noPause, 180);
    EXPECT_LT(burnerDown, complete);
    EXPECT_EQ(count(trace, "activated", "Level/Panels/completepanel"), 1);
    EXPECT_EQ(firstFrame(trace, "activated", "Level/Panels/Failpanel"), -1);
    EXPECT_EQ(firstScale(trace, 0.3f), -1) << "the robot survives";

    const Json& fin = trace.back();
    ASSERT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["scale"], 0.0);
    EXPECT_EQ(fin["EnemyPuch.counter"], 1);
    EXPECT_EQ(fin["BasicAI2.counter"], 0) << "the completion sequence resets it";
    EXPECT_EQ(fin["Genral.Enemycounter"], 2);
    EXPECT_EQ(fin["MainmenuScript.MorvikINT"], 1);
    EXPECT_FALSE(fin["store"].contains("Level")) << "a proving ground stores no progress";
    const Json& watch = fin["watch"];
    EXPECT_TRUE(watch[kBasicBar].is_null()) << "removed";
    EXPECT_TRUE(watch[kGunnerBar].is_null()) << "removed";
    const double health = watch[kHealth]["fill"].get<double>();
    EXPECT_GT(health, 0.0);
    EXPECT_LT(health, 1.0) << "the enemies' bullets hit";
    EXPECT_NE(watch["RobotBody"]["rotation"][1].get<double>(), 0.0) << "the robot turned with its stick";

    EXPECT_TRUE(sameTrace(run("arena_win.jsonl", 600, "win2"), text));
}

TEST_F(ArenaReplayTest, TheRobotThatStandsStillIsShotDownAndTheFailurePanelShows) {
    const std::string text = run("arena_death.jsonl", 900, "death");
    const auto trace = jsonLines(text);
    ASSERT_FALSE(trace.empty());

    // Bullets hit: the sparks show, and the bar runs down to the death scene.
    EXPECT_GT(count(trace, "activated", "Level/Controls/RobotControls/RobotBody/Sparks"), 1);
    const long long slow = firstScale(trace, 0.3f);
    ASSERT_GT(slow, 0) << "the death scene runs in slow motion";
    EXPECT_EQ(firstClip(trace, "Level/Controls/RobotControls/RobotBody", "death"), slow);
    EXPECT_GT(slow, 300) << "standing still loses, but not at once";
    EXPECT_EQ(firstFrame(trace, "deactivated", "Level/Controls/RobotControls/RobotCanvas"), slow);
    EXPECT_EQ(firstFrame(trace, "deactivated", "Level/HUD/PauseButton"), slow);
    const long long fail = firstFrame(trace, "activated", "Level/Panels/Failpanel");
    ASSERT_GT(fail, slow);
    EXPECT_EQ(count(trace, "activated", "Level/Panels/Failpanel"), 1);
    EXPECT_EQ(firstFrame(trace, "activated", "Level/Panels/completepanel"), -1);
    EXPECT_EQ(firstScale(trace, 0.0f), fail) << "the panel stops the clock";

    const Json& fin = trace.back();
    ASSERT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["scale"], 0.0);
    EXPECT_EQ(fin["TankShooting.whengameover"], true);
    EXPECT_EQ(fin["EnemyPuch.counter"], 0);
    EXPECT_EQ(fin["BasicAI2.counter"], 0);
    const Json& watch = fin["watch"];
    EXPECT_EQ(watch[kHealth]["fill"], 1.0) << "full again behind the failure panel";
    EXPECT_EQ(watch[kBasicBar]["fill"], 1.0);
    EXPECT_EQ(watch["RobotBody"]["position"], Json::array({0.0, 0.02, 0.0})) << "it never moved";
    EXPECT_NE(watch["Level/HUD/Countdown/Time"]["text"], "0") << "bullets, not the countdown";

    EXPECT_TRUE(sameTrace(run("arena_death.jsonl", 900, "death2"), text));
}

}  // namespace
}  // namespace mc::test
