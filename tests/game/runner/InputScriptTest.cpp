// The input file: every line checked when it is read, then replayed frame by frame.
#include <gtest/gtest.h>

#include "app/runner/InputScript.h"
#include "game/GameFixture.h"

namespace mc::test {
namespace {

using app::InputScript;

// Each case pairs a bad line with text its error must contain, so a line refused for some other
// reason still fails the test. Several numbers sit just past a limit: 4294967296 is 2 to the 32nd
// and would wrap to 0 in a 32-bit cast, and -2147483649 is one below the smallest 32-bit int.
TEST(InputScriptCheckTest, ABadLineIsRefusedWithItsFileLineAndWhatIsWrong) {
    // The call and set cases name component classes, so the components are registered before any
    // line is read: Nobody.Run must be refused over its class, Genral.Jump over its operation.
    game::registerGameComponents();
    // Two kinds of oversized number are told apart. 1e309 exceeds the largest double, about
    // 1.8e308, so its line fails as JSON. 1e300 is a valid double but too large for a float, so
    // the error must name the field instead.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"frame": 1, "quit": true, "x": 1e309})", "not valid JSON"},
        {R"({"frame": 1, "call": "Genral.Pausee", "arg": 4294967296})", "\"arg\""},
        {R"({"frame": 1, "call": "Genral.Pausee", "arg": -2147483649})", "\"arg\""},
        {R"({"frame": 18446744073709551616, "quit": true})", "\"frame\""},
        {R"({"frame": 1, "touches": [{"id": 4294967296, "x": 1, "y": 2}]})", "\"id\""},
        {R"({"frame": 1, "touches": [{"id": 0, "x": 1e300, "y": 2}]})", "\"x\""},
        {R"({"frame": 1, "mouse": {"x": 1, "y": 1, "buttons": [4294967296]}})", "0, 1 or 2"},
        {R"({"frame": 1, "axis": {"Horizontal": 1e300}})", "number"},
        {R"({"frame": 1, "set": {"BasicAI2.counter": 4294967296}})", "BasicAI2.counter"},
        {R"({"call": "Genral.Pausee"})", "\"frame\""},
        {R"({"frame": 0, "quit": true})", "\"frame\""},
        {R"({"frame": 1.5, "quit": true})", "\"frame\""},
        {R"({"frame": "3", "quit": true})", "\"frame\""},
        {R"({"frame": 1})", "needs an action"},
        {R"({"frame": 1, "jump": true})", "unknown action"},
        {R"({"frame": 1, "quit": true, "reward": true})", "one action per line"},
        {R"({"frame": 1, "call": "Pausee"})", "Class.Operation"},
        {R"({"frame": 1, "call": "Genral.Pausee", "arg": "x"})", "whole number"},
        {R"({"frame": 1, "quit": true, "arg": 2})", "only \"call\""},
        {R"({"frame": 1, "button": 3})", "object path"},
        {R"({"frame": 1, "touches": {"id": 0}})", "array"},
        {R"({"frame": 1, "touches": [{"id": 0, "x": 1}]})", "\"y\""},
        {R"({"frame": 1, "touches": [{"id": 0, "x": 1, "y": 2, "phase": "tap"}]})", "phase"},
        {R"({"frame": 1, "mouse": {"x": 1}})", "\"mouse\""},
        {R"({"frame": 1, "mouse": {"x": 1, "y": 1, "buttons": [3]}})", "0, 1 or 2"},
        {R"({"frame": 1, "key_down": ""})", "key name"},
        {R"({"frame": 1, "axis": {"Depth": 1}})", "Depth"},
        {R"({"frame": 1, "reward": 1})", "true"},
        {R"({"frame": 1, "platform": "windows"})", "android, iphone, other"},
        {R"({"frame": 1, "platform": 1})", "android, iphone, other"},
        {R"({"frame": 1, "set": {}})", "\"set\""},
        {R"({"frame": 1, "set": {"Nobody.counter": 1}})", "Nobody.counter"},
        {R"({"frame": 1, "set": {"BasicAI2.counter": true}})", "BasicAI2.counter"},
        {R"({"frame": 1, "set": {"Genral.shoterbool": 1}})", "Genral.shoterbool"},
        {R"({"frame": 1, "call": "Nobody.Run"})", "Nobody"},
        {R"({"frame": 1, "call": "Genral.Jump"})", "Jump"},
    };
    // A line nested deeper than any reader takes, made here rather than committed.
    const std::string deep = R"({"frame": 1, "quit": true, "x": )" + std::string(50000, '[') + std::string(50000, ']') + "}";
    // The table holds pointers to literals, while the deep line is built at run time, so the cases
    // are copied into strings that own their text.
    std::vector<std::pair<std::string, std::string>> all(std::begin(cases), std::end(cases));
    // The brackets balance, 50,000 each way, so depth is the only reason to refuse this line, and
    // the error must say so rather than call it invalid JSON.
    all.emplace_back(deep, "nests deeper");
    for (const auto& [line, says] : all) {
        // A good line and a blank one before it: the error names line 3.
        auto r = InputScript::fromLines({R"({"frame": 1, "quit": true})", "", line}, "in.jsonl");
        // An assert, because the next statement reads the error and needs a failed result. The
        // line is cut to 80 characters so that the deep case does not flood the output.
        ASSERT_FALSE(r.ok()) << line.substr(0, 80);
        const std::string e = r.error().describe();
        // Searching backwards from position 0 can match only at the start, so the file name and
        // line number must open the message.
        EXPECT_EQ(e.rfind("in.jsonl:3", 0), 0u) << line.substr(0, 80) << " -> " << e;
        EXPECT_NE(e.find(says), std::string::npos) << line.substr(0, 80) << " -> " << e;
    }
}

TEST(InputScriptCheckTest, EveryKindOfGoodLineIsAccepted) {
    game::registerGameComponents();
    // Optional parts appear both ways here: a call with and without an argument, and touches as a
    // filled and an empty list. The last entry holds only spaces and must be skipped like an empty
    // line.
    const std::vector<std::string> lines = {
        R"({"frame": 1, "call": "Genral.Pausee"})",
        R"({"frame": 1, "call": "LevelLoader.LoadLevel", "arg": 3})",
        R"({"frame": 2, "button": "Level/HUD/PauseButton"})",
        R"({"frame": 2, "down": "Level/HUD/PauseButton"})",
        R"({"frame": 2, "up": "Level/HUD/PauseButton"})",
        R"({"frame": 3, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20.5}]})",
        R"({"frame": 3, "touches": []})",
        R"({"frame": 4, "mouse": {"x": 1, "y": 2, "buttons": [0, 2]}})",
        R"({"frame": 4, "key_down": "z"})",
        R"({"frame": 4, "key_up": "z"})",
        R"({"frame": 5, "axis": {"Horizontal": 1, "Vertical": -0.5}})",
        R"({"frame": 5, "reward": true})",
        R"({"frame": 5, "platform": "android"})",
        R"({"frame": 5, "platform": "other"})",
        R"({"frame": 5, "set": {"BasicAI2.counter": 1, "Genral.shoterbool": true}})",
        R"({"frame": 6, "quit": true})",
        "   ",
    };
    // A file that cannot be opened comes back as an error result that names the path.
    auto r = InputScript::load("/no/such/input.jsonl");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().describe().find("/no/such/input.jsonl"), std::string::npos);
    auto ok = InputScript::fromLines(lines, "in.jsonl");
    EXPECT_TRUE(ok.ok()) << ok.error().describe();
}

using InputScriptReplayTest = GameFixture;

// The lines are out of frame order on purpose. Frame 2's line stands between the two for frame 3,
// so each line must be matched by its frame number, and of the two for frame 3 the later one, 7,
// must win over 5.
TEST_F(InputScriptReplayTest, LinesApplyBeforeTheirFrameInFileOrder) {
    load(2);
    auto script = InputScript::fromLines(
        {
            R"({"frame": 3, "set": {"Genral.Enemycounter": 5}})",
            R"({"frame": 2, "set": {"Genral.Enemycounter": 1}})",
            R"({"frame": 3, "set": {"Genral.Enemycounter": 7}})",
        },
        "in.jsonl");
    ASSERT_TRUE(script.ok()) << script.error().describe();
    const int expected[] = {0, 1, 7};  // before frames 1, 2 and 3
    // The replay order for a frame is apply, then the world's frame, then afterFrame. The counter
    // is read straight after apply, which shows that the lines took effect before the frame ran.
    for (long long f = 1; f <= 3; ++f) {
        script.value().apply(f, world());
        EXPECT_EQ(game::Genral::Enemycounter, expected[f - 1]) << "frame " << f;
        world().frame(kFrame);
        script.value().afterFrame(world());
    }
    // The text on screen shows 7, so frame 3 itself ran with the new value.
    EXPECT_EQ(text(level::EnemyCount), "7");
}

TEST_F(InputScriptReplayTest, ATouchListStandsUntilTheNextOneAndEndedFingersGo) {
    load(2);
    auto script = InputScript::fromLines(
        {
            R"({"frame": 1, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20}, {"id": 1, "x": 5, "y": 5}]})",
            R"({"frame": 3, "touches": [{"id": 0, "phase": "ended", "x": 12, "y": 20}, {"id": 1, "phase": "moved", "x": 6, "y": 5}]})",
        },
        "in.jsonl");
    ASSERT_TRUE(script.ok()) << script.error().describe();
    using P = TouchPhase;
    // One row per frame. In frame 1 finger 1 gives no phase and counts as began. Frame 2 has no
    // line, so both fingers stay and turn stationary. After frame 3 the ended finger 0 is gone,
    // and finger 1 goes from moved to stationary.
    const std::vector<std::vector<std::pair<int, P>>> expected = {
        {{0, P::Began}, {1, P::Began}},
        {{0, P::Stationary}, {1, P::Stationary}},
        {{0, P::Ended}, {1, P::Moved}},
        {{1, P::Stationary}},
    };
    // The index counts from 0 and script frames from 1, hence the added one.
    for (std::size_t f = 0; f < expected.size(); ++f) {
        script.value().apply(static_cast<long long>(f + 1), world());
        std::vector<std::pair<int, P>> seen;
        for (const Touch& t : world().input().touches()) seen.emplace_back(t.fingerId, t.phase);
        EXPECT_EQ(seen, expected[f]) << "frame " << f + 1;
        world().frame(kFrame);
        script.value().afterFrame(world());
    }
    // Finger 1 is now the first and only touch, still at the x of 6 that frame 3 gave it, not the
    // 5 it began with.
    EXPECT_FLOAT_EQ(world().input().touches()[0].position.x, 6.0f);
}

TEST_F(InputScriptReplayTest, ACallOrClickThatFindsNothingIsReportedAndTheRunGoesOn) {
    load(1);
    // All three lines pass the check at reading, since it does not depend on what the loaded scene
    // holds. The first two can fail only when they are applied.
    auto script = InputScript::fromLines(
        {
            R"({"frame": 1, "call": "Genral.Pausee"})",
            R"({"frame": 1, "button": "Level/HUD/PauseButton"})",
            R"({"frame": 1, "set": {"Genral.Enemycounter": 2}})",
        },
        "in.jsonl");
    ASSERT_TRUE(script.ok()) << script.error().describe();
    ::testing::internal::CaptureStderr();
    // Only apply runs while stderr is captured, so the text holds nothing but its reports. The
    // assert on the script comes before the capture, so an early return cannot leave stderr
    // redirected.
    script.value().apply(1, world());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("in.jsonl:1: no active Genral"), std::string::npos) << err;
    EXPECT_NE(err.find("in.jsonl:2:"), std::string::npos) << err;
    EXPECT_NE(err.find("Level/HUD/PauseButton"), std::string::npos) << err;
    // The third line still took effect after the two before it found nothing.
    EXPECT_EQ(game::Genral::Enemycounter, 2);
}

}  // namespace
}  // namespace mc::test
