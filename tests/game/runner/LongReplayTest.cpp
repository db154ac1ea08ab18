// Ten minutes of play (36,000 frames at 60 a second) through the headless runner: the proving
// ground with every weapon again and again, and level 2 through its forms again and again. The
// same input gives the same trace, line for line; the same play at 30, 60 and 144 frames a second
// ends the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kMinutes = 10.0;

/// An input file written in seconds of play, turned into frames at a frame rate.
class Session {
public:
    explicit Session(int rate) : rate_(rate) {}
    void at(double seconds, Json action) {
        action["frame"] = 1 + std::llround(seconds * rate_);
        lines_.push_back(std::move(action));
    }
    void write(const fs::path& file) const { writeJsonLines(file, lines_); }
    long long frames() const { return std::llround(kMinutes * 60.0 * rate_); }

private:
    int rate_;
    std::vector<Json> lines_;
};

Json axis(float horizontal, float vertical) { return {{"axis", {{"Horizontal", horizontal}, {"Vertical", vertical}}}}; }

/// The proving ground in the robot form: every 12 s a second of the fire button, a gun shot, a
/// second of the laser, a missile, a grab, then a walk forward, a turn and a walk back.
Session rangeSession(int rate) {
    const std::string W = "Level/Controls/RobotControls/RobotCanvas/Weapons/";
    const std::string grab = "Level/Controls/RobotControls/RobotCanvas/NormalControls/Grab";
    Session s(rate);
    for (double t = 0.0; t + 12.0 <= kMinutes * 60.0; t += 12.0) {
        s.at(t + 0.2, {{"down", W + "Fire"}});
        s.at(t + 1.2, {{"up", W + "Fire"}});
        s.at(t + 1.5, {{"button", W + "Gun"}});
        s.at(t + 2.0, {{"down", W + "Laser"}});
        s.at(t + 3.0, {{"up", W + "Laser"}});
        s.at(t + 3.5, {{"button", W + "Missile"}});
        s.at(t + 4.0, {{"button", grab}});
        s.at(t + 5.0, axis(0.0f, 1.0f));
        s.at(t + 6.0, axis(1.0f, 0.0f));
        s.at(t + 7.0, axis(0.0f, -1.0f));
        s.at(t + 8.0, axis(0.0f, 0.0f));
    }
    return s;
}

/// Level 2 from its instructions: every 40 s the lion walks and turns, becomes the robot, walks,
/// becomes the car, drives, and is the lion again; the first round also continues each form's tip.
/// The winning kills come at the end, as in the other runner tests. The level is played without
/// its enemies, civilians and traffic: a stray bullet that hits at one frame rate and misses at
/// another would decide the ending instead of the forms and the director.
Session levelSession(int rate) {
    const std::string C = "Level/Controls/", P = "Level/Panels/";
    Session s(rate);
    s.at(0.05, {{"button", P + "Instructionpanel/Continue"}});
    s.at(0.1, {{"button", P + "LionControlInstruction/Continue"}});
    for (double t = 1.0; t + 40.0 <= kMinutes * 60.0; t += 40.0) {
        s.at(t, axis(0.0f, 1.0f));
        s.at(t + 3.0, axis(1.0f, 1.0f));
        s.at(t + 5.0, axis(0.0f, 0.0f));
        s.at(t + 6.0, {{"button", C + "LionControls/LionCanvas/ToRobot"}});
        if (t == 1.0) s.at(t + 11.0, {{"button", P + "RobotControlInstruction/Continue"}});
        s.at(t + 12.0, axis(0.0f, 1.0f));
        s.at(t + 15.0, axis(-1.0f, 0.0f));
        s.at(t + 17.0, axis(0.0f, 0.0f));
        s.at(t + 18.0, {{"button", C + "RobotControls/RobotCanvas/ToCar"}});
        if (t == 1.0) s.at(t + 23.0, {{"button", P + "CArControlinstruction/Continue"}});
        s.at(t + 24.0, axis(0.0f, 1.0f));
        s.at(t + 28.0, axis(1.0f, 1.0f));
        s.at(t + 30.0, axis(0.0f, 0.0f));
        s.at(t + 32.0, {{"button", C + "CarControls/CarCanvas/ToLion"}});
    }
    s.at(kMinutes * 60.0 - 5.0, {{"set", {{"MainmenuScript.MorvikINT", 1}}}});
    s.at(kMinutes * 60.0 - 4.0, {{"set", {{"BasicAI2.counter", 1}, {"EnemyPuch.counter", 2}}}});
    return s;
}

struct Play {
    const char* name;
    const char* scene;
    Session (*session)(int rate);
    const char* watch;
};

void PrintTo(const Play& play, std::ostream* out) { *out << play.name; }

const Play kRange{"range", "range", rangeSession, "RobotBody,RangeCrate0,RangeCrate1,Stack0_2,Stack4_2"};
const Play kLevel{"level 2", "2", levelSession, "LionBody,RobotBody,CarBody"};

class LongReplayTest : public ReplayFixture {
protected:
    /// The trace of `play` at `rate` frames a second.
    std::string run(const Play& play, int rate, const std::string& tag) {
        const Session session = play.session(rate);
        app::RunOptions o = replayOptions(play.scene, static_cast<int>(session.frames()), tag);
        if (play.scene == std::string("2")) o.content = quietCity.dir();
        o.dt = 1.0f / static_cast<float>(rate);
        o.input = (dir / (tag + "-input.jsonl")).string();
        std::stringstream watch(play.watch);
        for (std::string name; std::getline(watch, name, ',');) o.watch.push_back(name);
        session.write(o.input);
        const ReplayRun r = runReplay(o);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.trace;
    }

    // Level 2 as the city with the level piece and nothing living in it.
    ContentFolder quietCity{{"boot", "menu", "2"},
                            {{"2", {{"objects", {{{"piece", "intro"}}, {{"piece", "city_block"}}, {{"piece", "level"}}}}}}}};
};

/// How a session ended: the scene, the store (a level won), every shared value (the kills); not
/// when, nor where each body came to rest. Shots fired are no part of it: the gun's and the
/// laser's energy refills by steps per frame, so a faster frame rate fires more often.
Json outcome(const std::string& traceText) {
    const std::vector<Json> trace = jsonLines(traceText);
    Json end = trace.back();
    for (const char* moment : {"frame", "time", "watch"}) end.erase(moment);
    return end;
}

class LongReplaySameTrace : public LongReplayTest, public ::testing::WithParamInterface<Play> {};

TEST_P(LongReplaySameTrace, TenMinutesTwiceGiveTheSameTraceLineForLine) {
    const std::string first = run(GetParam(), 60, "first");
    const std::string second = run(GetParam(), 60, "second");
    const std::vector<Json> lines = jsonLines(first);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "final");
    EXPECT_EQ(lines.back()["frame"], 36000);
    EXPECT_TRUE(sameTrace(first, second));
}

class LongReplayFrameRates : public LongReplayTest, public ::testing::WithParamInterface<Play> {};

TEST_P(LongReplayFrameRates, TheSamePlayAtThirtySixtyAndAHundredFortyFourFramesASecondEndsTheSameWay) {
    const Json at60 = outcome(run(GetParam(), 60, "60"));
    ASSERT_EQ(at60["event"], "final");
    if (GetParam().scene == std::string("2")) {
        EXPECT_EQ(at60["store"]["Level"], 3) << "level 2 is won";
    }
    for (int rate : {30, 144}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(outcome(run(GetParam(), rate, std::to_string(rate))), at60);
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, LongReplaySameTrace, ::testing::Values(kRange, kLevel),
                         [](const auto& info) { return std::string(info.param.scene == std::string("2") ? "Level2" : "Range"); });
INSTANTIATE_TEST_SUITE_P(Plays, LongReplayFrameRates, ::testing::Values(kRange, kLevel),
                         [](const auto& info) { return std::string(info.param.scene == std::string("2") ? "Level2" : "Range"); });

}  // namespace
}  // namespace mc::test
