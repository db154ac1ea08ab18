// A first launch played from its input file (content/replays/opening.jsonl) through the runner:
// the opening screen, consent, the main menu and level 1 up to its instruction panel, read back
// from the trace, with the analytics event written beside the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

std::vector<Json> lines(const fs::path& p) {
    std::vector<Json> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(Json::parse(l));
    return out;
}

class OpeningReplayTest : public ::testing::Test {
protected:
    void SetUp() override { game::resetSharedStatics(); }
    void TearDown() override { game::resetSharedStatics(); }
    TempDir dir;
};

TEST_F(OpeningReplayTest, AFirstLaunchGoesThroughConsentAndTheMenuIntoLevelOne) {
    app::RunOptions o;
    o.headless = true;
    o.scene = "0";
    o.frames = 360;
    o.input = (fs::path(gameContentDir()) / "replays" / "opening.jsonl").string();
    o.trace = (dir / "trace.jsonl").string();
    o.store = (dir / "store.json").string();
    std::string error;
    auto runner = app::Runner::create(o, error);
    ASSERT_TRUE(runner) << error;
    ASSERT_EQ(runner->runAll(), 0);

    std::vector<std::string> story;
    for (const Json& l : lines(o.trace)) {
        const std::string e = l["event"];
        if (e == "scene_loaded") story.push_back("scene " + l["name"].get<std::string>() + " @" + l["frame"].dump());
        if (e == "ads_initialise") story.push_back("ads consent " + l["consent"].dump());
        if (e == "analytics_initialise") story.push_back("analytics");
        if (e == "store_written") story.push_back(l["key"].get<std::string>() + "=" + l["value"].dump());
        if (e == "log") story.push_back("log " + l["line"].get<std::string>());
        if (e == "activated" && l["path"] == level::Instructionpanel) story.push_back("instructions");
        if (e == "clock_scale") story.push_back("scale " + l["scale"].dump());
    }
    EXPECT_EQ(story, (std::vector<std::string>{
                         "scene boot @1", "ads consent false", "analytics", "scene menu @334", "scale 0.0",
                         "scale 1.0", "showConsent=1", "setConsent=1", "log Consent: Yes pressed Consent Given 1",
                         "ads consent true", "scene 2 @344", "instructions", "scale 0.0"}));
    const Json fin = lines(o.trace).back();
    EXPECT_EQ(fin["index"], 2);
    EXPECT_EQ(fin["MainmenuScript.count"], 2);
    EXPECT_EQ(fin["store"]["setConsent"], 1);

    const auto events = lines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "initialise");
}

}  // namespace
}  // namespace mc::test
