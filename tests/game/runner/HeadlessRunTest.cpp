// The headless run end to end: an input file plays a level through, and the trace shows it. Each
// run goes through the runner in this process and, when it is built, through the game binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"
#include "game/runner/CommandLine.h"

// Plays games from JSON-lines input files without a window and checks the trace, the store file
// and the error text each run leaves behind. A test builds run options and an input file in its
// temporary folder, and the in-process runner turns them into a ReplayRun. Where the game binary
// exists, several tests turn the same options into a command line, start it as a child process
// with this process's environment, and compare the results. The helpers reduce a trace to short
// strings so that order can be checked without naming every event. The shared statics outlive a
// run in this process, while a child starts with its own.
extern char** environ;

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// The game binary next to the tests, when it is built.
fs::path gameBinary() { return fs::path(MC_BINARY_DIR) / "morphcity"; }

/// Runs the game binary with `args` (no shell), stdout and stderr into files of `dir`.
ReplayRun runBinary(const std::vector<std::string>& args, const fs::path& dir, const fs::path& trace = {}) {
    // This vector owns the characters that argv points into, so it must stay alive and unchanged
    // until the child has been started.
    std::vector<std::string> all{gameBinary().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer, not by a count.
    argv.push_back(nullptr);
    const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    // The redirections take effect in the child only, so the test's own output is untouched.
    // O_TRUNC empties what an earlier run in the same folder left, which is why both texts are
    // read back before this function returns.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, with 0 for success. It takes argv[0] as a path
    // and does not search PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ReplayRun o;
    if (spawned != 0) {
        o.err = "cannot start " + all[0];
        return o;
    }
    int status = 0;
    // Waiting for the child to end comes before reading its files; otherwise they could be read
    // half written.
    waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus the signal number, as shells report it: an abort,
    // signal 6, gives 134. A crash can therefore never look like exit code 0.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.err = readFile(err);
    // With no trace path the trace is taken from standard output, which is what a run with
    // "--trace -" needs.
    o.trace = trace.empty() ? readFile(out) : readFile(trace);
    return o;
}

/// The command line that gives `options`.
std::vector<std::string> argsOf(const app::RunOptions& o) {
    // Only these five settings are carried over. A test that sets another one, such as watch, has
    // to add its words to the result itself. Empty paths are left out, so the binary then uses its
    // own default.
    std::vector<std::string> a{"--headless", "--scene", o.scene, "--frames", std::to_string(o.frames)};
    if (!o.input.empty()) a.insert(a.end(), {"--input", o.input});
    if (!o.trace.empty()) a.insert(a.end(), {"--trace", o.trace});
    if (!o.store.empty()) a.insert(a.end(), {"--store", o.store});
    return a;
}

class HeadlessRunTest : public ReplayFixture {
protected:
    // The tag goes into the input file's name, so "binary" reads binary-input.jsonl and two runs
    // in one test keep separate inputs. The file is written even for an empty list, so the input
    // option always names an existing file.
    app::RunOptions options(const std::string& scene, int frames, const std::vector<Json>& input,
                            const std::string& tag = "run") {
        app::RunOptions o = replayOptions(scene, frames, tag);
        o.input = (dir / (tag + "-input.jsonl")).string();
        writeJsonLines(o.input, input);
        return o;
    }
    // Callers leave out their binary half when this is false, so a build without the game still
    // passes on the in-process half. The note is printed on each call, so a loop should ask once
    // and keep the answer.
    static bool haveBinary() {
        const bool have = fs::exists(gameBinary());
        if (!have) std::printf("note: %s is not built; the runs go through the runner in this process only\n",
                               gameBinary().c_str());
        return have;
    }
};

// Plays level 2: the instructions and the lion tip, a pause, the robot form for a while, the
// winning kills, the completion and the next level.
const std::vector<Json> kPlayLevel2 = {
    {{"frame", 2}, {"button", level::InstructionContinue}},
    {{"frame", 3}, {"button", level::LionTipContinue}},
    {{"frame", 10}, {"button", level::PauseButton}},
    {{"frame", 20}, {"call", "Genral.Resum"}},
    {{"frame", 25}, {"set", {{"MainmenuScript.MorvikINT", 1}}}},
    {{"frame", 30}, {"set", {{"BasicAI2.counter", 1}, {"EnemyPuch.counter", 2}}}},
    {{"frame", 240}, {"button", level::Next}},
};

// The events of `trace` as compact strings, in order, for the events a player would see.
std::vector<std::string> story(const std::vector<Json>& trace) {
    // Values are written with dump(), so a floating scale reads "scale 0.0" while an integer reads
    // "Level=3". Expected strings must keep that difference.
    std::vector<std::string> out;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        if (e == "scene_loaded") out.push_back("scene " + l["name"].get<std::string>());
        else if (e == "activated" || e == "deactivated") out.push_back(e + " " + l["path"].get<std::string>());
        else if (e == "clock_scale") out.push_back("scale " + l["scale"].dump());
        else if (e == "store_written") out.push_back("store " + l["key"].get<std::string>() + "=" + l["value"].dump());
        else if (e == "audio_paused" || e == "audio_unpaused") out.push_back(e);
    }
    return out;
}

// True when `want` appears in `have` in this order (other lines may come between).
::testing::AssertionResult inOrder(const std::vector<std::string>& have, const std::vector<std::string>& want) {
    // Each line of the trace can satisfy one wanted entry at most, so an entry listed twice, such
    // as "scale 1.0", has to occur twice. Taking the earliest match is enough, since it leaves the
    // longest remainder for the entries after it.
    std::size_t i = 0;
    for (const auto& h : have)
        if (i < want.size() && h == want[i]) ++i;
    // Returning here also guards the failure message below, which reads want[i] and needs i to be
    // inside the list.
    if (i == want.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const auto& h : have) all += "  " + h + "\n";
    return ::testing::AssertionFailure() << "missing, in order, from \"" << want[i] << "\" on; the trace:\n" << all;
}

// A failed ASSERT leaves only this function, not the test that called it, so the caller goes on to
// its next check.
void checkPlayLevel2(const std::string& traceText) {
    const auto trace = jsonLines(traceText);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front()["event"], "scene_loaded");
    EXPECT_EQ(trace.front()["index"], 2);
    EXPECT_EQ(trace.front()["name"], "2");
    long long lastFrame = 0;
    for (const auto& l : trace) {
        // The keys are checked first because reading a missing key from a const Json is undefined.
        ASSERT_TRUE(l.contains("frame") && l.contains("time") && l.contains("event")) << l.dump();
        // Several events may share a frame, so the number may stay the same but must not go back.
        EXPECT_GE(l["frame"].get<long long>(), lastFrame) << l.dump();
        lastFrame = l["frame"];
    }

    const std::string P = "Level/Panels/", H = "Level/HUD/";
    // The entries follow the input: the two continues on frames 2 and 3, the pause on 10, the
    // resume on 20, the robot form on 25, the kills on 30 and Next on 240. Only the relative order
    // counts, so a new event between two of them does no harm, while swapping two steps does.
    EXPECT_TRUE(inOrder(story(trace), {
                                          "scene 2",
                                          "activated " + P + "Instructionpanel",
                                          "scale 0.0",
                                          "activated " + P + "LionControlInstruction",
                                          "deactivated " + P + "Instructionpanel",
                                          "store LionControllerTip=1",
                                          "scale 1.0",
                                          "deactivated " + H + "Minimap",
                                          "deactivated Level/Controls/LionControls/LionCanvas",
                                          "audio_paused",
                                          "scale 0.0",
                                          "activated " + P + "pausepanel",
                                          "activated Level/Controls/LionControls/LionCanvas",
                                          "audio_unpaused",
                                          "scale 1.0",
                                          "deactivated " + P + "pausepanel",
                                          "activated Level/Controls/RobotControls",
                                          "deactivated Level/Controls/LionControls",
                                          "deactivated " + H + "PauseButton",
                                          "activated " + P + "completepanel",
                                          "scale 0.0",
                                          "audio_paused",
                                          "store Level=3",
                                          "scale 1.0",
                                          "audio_unpaused",
                                          "scene 3",
                                          "activated " + P + "Instructionpanel",
                                          "scale 0.0",
                                      }));

    // The completion came 3 s of game clock after the winning kills.
    double killsAt = -1, panelAt = -1;
    // The hidden pause button marks the kills and the shown panel marks the completion. If neither
    // is found both times stay at -1, and their difference of 0 fails the check below.
    for (const auto& l : trace) {
        if (l["event"] == "deactivated" && l["path"] == H + "PauseButton") killsAt = l["time"];
        if (l["event"] == "activated" && l["path"] == P + "completepanel") panelAt = l["time"];
    }
    // The panel can only appear on a frame, so the wait may be off by one frame of 1/60 s; the
    // tiny extra absorbs rounding.
    EXPECT_NEAR(panelAt - killsAt, 3.0, 1.0 / 60.0 + 1e-6);

    // The last line sums up the state at the end of the run, so these checks see what was left
    // after level 3 had started.
    const Json& fin = trace.back();
    ASSERT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["frame"], 260);
    EXPECT_EQ(fin["index"], 3);
    EXPECT_EQ(fin["name"], "3");
    EXPECT_EQ(fin["scale"], 0.0);
    // Each shared static must appear in the final line by name; its value is not compared here. A
    // newly shared static that the trace omits fails this loop.
    const Json shared = game::sharedStatics();
    for (auto& [name, start] : shared.items()) EXPECT_TRUE(fin.contains(name)) << name;
    EXPECT_EQ(fin["MainmenuScript.MorvikINT"], 0) << "the next level starts in the lion form";
    EXPECT_EQ(fin["BasicAI2.counter"], 0);
    EXPECT_EQ(fin["EnemyPuch.counter"], 0) << "the director leaves it; level 3's gunners reset it at their start";
    EXPECT_EQ(fin["Genral.Enemycounter"], 0);
    // The whole store is compared, so an unexpected extra key fails as well as a wrong value.
    EXPECT_EQ(fin["store"], (Json{{"Level", 3}, {"LionControllerTip", 1}}));
}

TEST_F(HeadlessRunTest, AnInputFilePlaysALevelToTheNextAndTheTraceShowsIt) {
    const auto o = options("2", 260, kPlayLevel2);
    const ReplayRun in = runReplay(o);
    ASSERT_EQ(in.exitCode, 0) << in.err;
    // A good run must also be silent on standard error, not just exit with 0.
    EXPECT_EQ(in.err, "");
    checkPlayLevel2(in.trace);
    // Both sides are parsed, so spacing and key order in the file do not matter, but the empty
    // "floats" object must be there.
    EXPECT_EQ(Json::parse(readFile(o.store)), Json::parse(R"({"version": 1, "ints": {"Level": 3, "LionControllerTip": 1}, "floats": {}})"))
        << readFile(o.store);

    if (!haveBinary()) return;
    // The separate tag gives the binary its own input file, and its trace is held to the same
    // checks before the two are compared.
    const auto b = options("2", 260, kPlayLevel2, "binary");
    const ReplayRun out = runBinary(argsOf(b), dir.path(), b.trace);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    checkPlayLevel2(out.trace);
    EXPECT_TRUE(sameTrace(out.trace, in.trace)) << "the binary and the runner trace the same run";
}

TEST_F(HeadlessRunTest, TheSameInputGivesTheSameTrace) {
    // Statics survive from one test to the next, so a run that did not reset them would carry this
    // true into its final line, where false is expected.
    game::Genral::shoterbool = true;  // left over from an earlier run in this process
    const ReplayRun first = runReplay(options("2", 260, kPlayLevel2, "first"));
    const ReplayRun second = runReplay(options("2", 260, kPlayLevel2, "second"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(sameTrace(first.trace, second.trace));
    EXPECT_EQ(jsonLines(first.trace).back()["Genral.shoterbool"], false) << "a run starts at the start values";

    if (!haveBinary()) return;
    const auto a = options("2", 260, kPlayLevel2, "binary-a"), b = options("2", 260, kPlayLevel2, "binary-b");
    // The two runs write to the same stdout.txt, one after the other, but each trace goes to its
    // own file and is read before the next run could matter.
    const ReplayRun x = runBinary(argsOf(a), dir.path(), a.trace), y = runBinary(argsOf(b), dir.path(), b.trace);
    ASSERT_EQ(x.exitCode, 0) << x.err;
    EXPECT_TRUE(sameTrace(x.trace, y.trace));
    // This ties the two ways of running together: a fresh process and a runner in a used one must
    // give the same trace.
    EXPECT_TRUE(sameTrace(x.trace, first.trace));
}

TEST_F(HeadlessRunTest, FromTheStartThroughTheMenuToALevelAndARewardedSkip) {
    // The opening screen loads the menu on frame 334; the chosen level loads two frames after its button.
    const std::vector<Json> input = {
        {{"frame", 336}, {"button", "ConsentCanvas/Dialog/Card/Yes"}},
        {{"frame", 338}, {"button", "MenuCanvas/Startpanel/Play"}},
        {{"frame", 340}, {"button", "MenuCanvas/FormSelect/Lion"}},
        {{"frame", 342}, {"button", "MenuCanvas/SelectLevel/Level6"}},
        {{"frame", 346}, {"button", level::InstructionContinue}},
        {{"frame", 347}, {"button", level::LionTipContinue}},
        {{"frame", 349}, {"button", level::PauseButton}},
        {{"frame", 350}, {"button", level::SkipLevel}},
        {{"frame", 351}, {"reward", true}},
        {{"frame", 355}, {"quit", true}},
    };
    // No scene is called "0", so it is taken as build index 0, the opening screen. The 400 frames
    // are only an upper limit, since the input quits on frame 355.
    const auto o = options("0", 400, input);
    const ReplayRun r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto trace = jsonLines(r.trace);
    std::vector<std::string> seen;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        if (e == "scene_loaded") seen.push_back("scene " + l["name"].get<std::string>());
        if (e == "ads_show_rewarded_video") seen.push_back("video " + l["placement"].dump());
        if (e == "ads_reward") seen.push_back("reward");
        // The event is tested before the key because only some events carry one. Other keys are
        // left out, since the consent and the lion tip are stored during this run too.
        if (e == "store_written" && l["key"] == "Level") seen.push_back("Level=" + l["value"].dump());
        if (e == "quit") seen.push_back("quit");
    }
    // The button Level6 opens the scene named 7, one higher than its label, and the rewarded skip
    // then stores 8 and loads scene 8.
    EXPECT_EQ(seen, (std::vector<std::string>{"scene boot", "scene menu", "scene 7", "video 4", "reward", "Level=8",
                                              "scene 8", "quit"}));
    // A skipped level must move on without ever showing the completion panel.
    for (const auto& l : trace) EXPECT_FALSE(l["event"] == "activated" && l["path"] == level::completepanel);
    const Json& fin = trace.back();
    EXPECT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["frame"], 355) << "the run stops at the quit";
    EXPECT_EQ(fin["name"], "8");
    EXPECT_EQ(fin["index"], 8);
}

TEST_F(HeadlessRunTest, ASceneIsFoundByNameFirstThenByBuildIndex) {
    // A list whose names and indices disagree: "3" is at build index 2.
    ContentFolder content({"boot", "menu", "3", "2"});
    // Taken as an index, "3" would give the scene named "2"; taken as a name it gives index 2. The
    // two readings therefore cannot be confused.
    app::RunOptions o = options("3", 1, {});
    o.content = content.dir();
    ReplayRun r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(jsonLines(r.trace).back()["index"], 2);
    EXPECT_EQ(jsonLines(r.trace).back()["name"], "3");

    o.scene = "1";  // no scene has that name: build index 1
    r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(jsonLines(r.trace).back()["name"], "menu");
}

TEST_F(HeadlessRunTest, WatchTakesAPathOrTheNameOfTheFirstActiveObjectCalledSo) {
    app::RunOptions o = options("2", 5, {});
    o.watch = {"LionBody", "Level/Controls/LionControls/LionBody", "RobotBody", "Level/Controls/RobotControls/RobotBody",
               "NoSuchThing"};
    const ReplayRun r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json watch = jsonLines(r.trace).back()["watch"];
    // The watch object is const, so every key read here must exist. A thing that was not found is
    // written as null, not left out.
    ASSERT_TRUE(watch["LionBody"].is_object()) << watch.dump();
    // The name and the full path must lead to the same object, so their reported values are equal.
    EXPECT_EQ(watch["LionBody"], watch["Level/Controls/LionControls/LionBody"]);
    EXPECT_TRUE(watch["RobotBody"].is_null()) << "by name only an active object is found";
    EXPECT_TRUE(watch["Level/Controls/RobotControls/RobotBody"].is_object()) << "a path finds it hidden too";
    EXPECT_TRUE(watch["NoSuchThing"].is_null());
}

// A run that must not start: the exit code and what stderr says.
struct Refusal {
    std::vector<std::string> args;  // after --headless; "IN" stands for a bad input file
    // A piece of the message is enough: it names the option, file, line or value at fault and
    // leaves the rest of the wording free.
    const char* says;
};

TEST_F(HeadlessRunTest, ABadOptionABadInputLineOrAnUnknownSceneEndTheRunWithAClearMessage) {
    const auto bad = dir / "bad.jsonl";
    std::ofstream(bad) << R"({"frame": 2, "quit": true})" << "\n" << R"({"frame": 3, "jump": true})" << "\n";
    const auto unknownValue = dir / "unknown.jsonl";
    // The name differs from the real static Genral.Enemycounter only in the case of one letter, so
    // names must match exactly.
    std::ofstream(unknownValue) << R"({"frame": 2, "set": {"Genral.enemycounter": 1}})" << "\n";
    // Cases that get past the command line name a store in the test's folder, so a run that did
    // start would write there.
    const std::string store = (dir / "store.json").string();
    const std::vector<Refusal> cases = {
        {{"--frames", "many"}, "--frames"},
        {{"--size", "big"}, "--size"},
        {{"--dt", "0"}, "--dt"},
        {{"--nonsense"}, "--nonsense"},
        {{"--input", bad.string(), "--store", store}, "bad.jsonl:2"},
        {{"--input", unknownValue.string(), "--store", store}, "Genral.enemycounter"},
        {{"--input", (dir / "missing.jsonl").string(), "--store", store}, "missing.jsonl"},
        {{"--scene", "nowhere", "--store", store}, "nowhere"},
        {{"--scene", "42", "--store", store}, "42"},
        {{"--scene", "../scenes/2", "--store", store}, "not a scene name"},
    };
    // Asked once before the loop, so the note about a missing binary appears once and not for each
    // case.
    const bool binary = haveBinary();
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // In this process: the command line, then the run.
        const auto parsed = parseCommandLine(args);
        // A case may be refused while its words are read or only when the run starts. Either place
        // is accepted, as long as the message holds the expected text.
        if (parsed.options) {
            const ReplayRun r = runReplay(*parsed.options);
            EXPECT_NE(r.exitCode, 0) << line;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "-> " << r.err;
        } else {
            EXPECT_NE(parsed.error.find(c.says), std::string::npos) << line << "-> " << parsed.error;
        }
        if (!binary) continue;
        const ReplayRun b = runBinary(args, dir.path());
        EXPECT_NE(b.exitCode, 0) << line;
        EXPECT_NE(b.err.find(c.says), std::string::npos) << line << "-> " << b.err;
        // rfind with position 0 looks only at the start, so the message must begin with the
        // program's name.
        EXPECT_EQ(b.err.rfind("morphcity: ", 0), 0u) << b.err;
    }
}

TEST_F(HeadlessRunTest, TheGamesListHoldsOnlyReachableScenesAndATestSceneRunsByName) {
    // The order matters as much as the names: the levels "2" to "11" stand at indices 2 to 11, so
    // a scene inserted before them would make names and indices disagree.
    const Json list = Json::parse(readFile(fs::path(gameContentDir()) / "scenes" / "scenes.json"));
    EXPECT_EQ(list["scenes"],
              Json({"boot", "menu", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "levelgrid", "modes"}))
        << "Next from the last level must not reach a test scene; the two grid menus come after the levels";
    app::RunOptions o = options("locomotion", 2, {});
    ReplayRun r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto trace = jsonLines(r.trace);
    // A scene run by name need not be on the list; it loads from its own file and reports -1 as
    // its index.
    EXPECT_EQ(trace.front()["event"], "scene_loaded");
    EXPECT_EQ(trace.front()["index"], -1);
    EXPECT_EQ(trace.back()["name"], "locomotion");
    EXPECT_EQ(trace.back()["index"], -1) << "a scene off the list has no build index";
}

TEST_F(HeadlessRunTest, WatchPathsAndSceneNamesThatAreNotUtf8AreWrittenWithReplacementCharacters) {
    app::RunOptions o = options("2", 2, {});
    o.watch = {"Lion\xff\xfe", "Level\xc3"};
    std::vector<std::string> args = argsOf(o);
    // argsOf does not carry the watch list, so it is added here as one word with commas between
    // the entries.
    args.insert(args.end(), {"--watch", "Lion\xff\xfe,Level\xc3"});
    // Both runs use the same trace path. That works because the first trace is already held as
    // text when the binary writes the file again.
    std::vector<ReplayRun> runs{runReplay(o)};
    if (haveBinary()) runs.push_back(runBinary(args, dir.path(), o.trace));
    for (const ReplayRun& r : runs) {
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto trace = jsonLines(r.trace);  // every line reads back as JSON
        ASSERT_FALSE(trace.empty());
        const Json& watch = trace.back()["watch"];
        // Each bad byte becomes one replacement character, EF BF BD in UTF-8: the two bytes after
        // "Lion" give two, and the cut-off sequence after "Level" gives one.
        EXPECT_TRUE(watch.contains("Lion\xef\xbf\xbd\xef\xbf\xbd")) << watch.dump();
        EXPECT_TRUE(watch.contains("Level\xef\xbf\xbd")) << watch.dump();
    }
    // A scene name that is not UTF-8 (and names no file) is reported like any unknown scene.
    o.scene = "\xff";
    const ReplayRun bad = runReplay(o);
    EXPECT_EQ(bad.exitCode, 2);
}

TEST_F(HeadlessRunTest, TheTraceGoesToStandardOutputWithADash) {
    if (!haveBinary()) {
        // In this process: the runner writes the same lines to standard output.
        app::RunOptions o = options("2", 3, {});
        // runHeadless is called directly so that the capture can enclose it. The note from
        // haveBinary is printed before the capture begins and so does not mix with the trace
        // lines.
        o.trace = "-";
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(app::runHeadless(o), 0);
        const auto lines = jsonLines(::testing::internal::GetCapturedStdout());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["event"], "final");
        return;
    }
    // No trace path is passed to runBinary, so it returns the child's standard output as the
    // trace.
    const ReplayRun r = runBinary({"--headless", "--scene", "2", "--frames", "3", "--trace", "-", "--store",
                                 (dir / "store.json").string()},
                                dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r.trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["event"], "scene_loaded");
    EXPECT_EQ(lines.back()["event"], "final");
    EXPECT_EQ(lines.back()["frame"], 3);
}

TEST_F(HeadlessRunTest, TheLionTipShowsOnceAcrossTwoRunsOnOneStoreFile) {
    const std::vector<Json> input = {{{"frame", 2}, {"button", level::InstructionContinue}}};
    auto o = options("4", 3, input);
    // Looks for the tip's panel being activated at any point of the run, not for its state at the
    // end.
    const auto tipShown = [](const std::string& trace) {
        for (const auto& l : jsonLines(trace))
            if (l["event"] == "activated" && l["path"] == level::LionTip) return true;
        return false;
    };
    // The first run acknowledges the tip; the second one, on the same file, does not see it.
    writeJsonLines(o.input, {{{"frame", 2}, {"button", level::InstructionContinue}},
                         {{"frame", 3}, {"button", level::LionTipContinue}}});
    ReplayRun r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(tipShown(r.trace));
    // Only the input file is replaced; the options, and with them the store path, stay the same,
    // so the second run reads what the first one saved.
    writeJsonLines(o.input, input);
    r = runReplay(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(tipShown(r.trace));
    // With no tip to wait for, the first continue alone sets the clock running again.
    EXPECT_EQ(jsonLines(r.trace).back()["scale"], 1.0);
}

TEST_F(HeadlessRunTest, AStoreWriteThatFailedIsSavedWhenTheRunEnds) {
    auto o = options("2", 4, {{{"frame", 2}, {"button", level::InstructionContinue}},
                              {{"frame", 3}, {"button", level::LionTipContinue}}});
    // A folder in the way of the store's temporary file fails its saves, as a full disk would.
    const fs::path blocker = o.store + ".tmp";
    // The inner folder keeps the blocker from being empty, so a plain remove of that path fails as
    // well.
    fs::create_directories(blocker / "inside");
    std::string error;
    // The runner is held by the test itself, because the folder must be cleared after the last
    // frame but before the runner is destroyed.
    auto runner = app::Runner::create(o, error);
    ASSERT_TRUE(runner) << error;
    ::testing::internal::CaptureStderr();
    for (long long f = 1; f <= o.frames; ++f) runner->step(f, 1.0f / 60.0f);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
    // The value stays readable in memory although no file exists yet, so play goes on after a
    // failed save.
    ASSERT_EQ(runner->store().getInt(game::keys::LionControllerTip), 1);
    EXPECT_FALSE(fs::exists(o.store));

    fs::remove_all(blocker);  // the space comes back before the run ends
    // Destroying the runner writes the unsaved value. It has to happen after the blocker is gone
    // and before the file is opened below.
    runner.reset();
    EXPECT_EQ(Store::open(o.store).getInt(game::keys::LionControllerTip), 1);
}

}  // namespace
}  // namespace mc::test
