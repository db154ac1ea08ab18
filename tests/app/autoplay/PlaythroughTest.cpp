// The recorded playthroughs of tests/playthroughs: each input file, made by the scripted player,
// replays through the headless runner to the very trace the player saw (its digest is kept beside
// the file), and every level it played shows the completion panel and raises the stored "Level".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/LevelResult.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "game/Game.h"
#include "game/GameFixture.h"

namespace mc::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<std::string> playthroughs() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(MC_PLAYTHROUGH_DIR))
        if (e.path().extension() == ".jsonl") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

Json readJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

class PlaythroughTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlaythroughTest, ReplaysToTheRecordedTraceAndCompletesEveryLevel) {
    const fs::path dir = MC_PLAYTHROUGH_DIR;
    const Json expect = readJson(dir / (GetParam() + ".expect.json"));
    ASSERT_TRUE(expect.contains("trace")) << "recorded without --trace FILE: no digest to compare";
    test::TempDir tmp;
    RunOptions o;
    o.headless = true;
    o.scene = expect["scene"].get<std::string>();
    o.frames = expect["frames"].get<int>();
    o.input = (dir / (GetParam() + ".jsonl")).string();
    o.trace = (tmp / "trace.jsonl").string();
    o.store = (tmp / "store.json").string();  // a first launch, as recorded
    std::string error;
    auto runner = Runner::create(o, error);
    ASSERT_TRUE(runner) << error;
    runner->runAll();
    runner.reset();
    game::resetSharedStatics();

    EXPECT_EQ(fileDigest(o.trace), expect["trace"].get<std::string>())
        << "the replay's trace is not the recorded one";

    // Each level played shows its completion panel before the next scene loads, and raises the
    // stored "Level" past itself (the levels' scenes are named by their build index).
    std::vector<int> completed, stored;
    int running = -1;
    std::ifstream in(o.trace);
    std::string line;
    while (std::getline(in, line)) {
        const Json j = Json::parse(line);
        if (j["event"] == "scene_loaded") running = j["index"].get<int>();
        if (j["event"] == "activated" && j["path"] == "Level/Panels/completepanel")
            completed.push_back(running);
        if (j["event"] == "store_written" && j["key"] == "Level") stored.push_back(j["value"].get<int>() - 1);
    }
    std::vector<int> played;
    for (const Json& r : expect["results"]) {
        EXPECT_TRUE(r["won"].get<bool>()) << "level " << r["index"] << " was recorded lost";
        played.push_back(r["index"].get<int>());
    }
    EXPECT_FALSE(played.empty());
    EXPECT_EQ(completed, played);
    EXPECT_EQ(stored, played);
}

INSTANTIATE_TEST_SUITE_P(Recorded, PlaythroughTest, ::testing::ValuesIn(playthroughs()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace mc::app
