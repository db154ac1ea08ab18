// The recorded playthroughs of tests/playthroughs: each input file, made by the scripted player,
// replays through the headless runner to the very trace the player saw (its digest is kept beside
// the file), and every level it played shows the completion panel and raises the stored "Level".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/LevelResult.h"
#include "game/ReplayFixture.h"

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

class PlaythroughTest : public test::ReplayFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlaythroughTest, ReplaysToTheRecordedTraceAndCompletesEveryLevel) {
    const fs::path recorded = MC_PLAYTHROUGH_DIR;
    const Json expect = Json::parse(test::readFile(recorded / (GetParam() + ".expect.json")));
    ASSERT_TRUE(expect.contains("trace")) << "recorded without --trace FILE: no digest to compare";
    // A first launch, as recorded: the store is a new file.
    RunOptions o = replayOptions(expect["scene"].get<std::string>(), expect["frames"].get<int>());
    o.input = (recorded / (GetParam() + ".jsonl")).string();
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
    for (const Json& j : test::readJsonLines(o.trace)) {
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
