// A first launch played from its input file (content/replays/opening.jsonl) through the runner:
// the opening screen, consent, the main menu and level 1 up to its instruction panel, read back
// from the trace, with the analytics event written beside the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

class OpeningReplayTest : public ReplayFixture {};

TEST_F(OpeningReplayTest, AFirstLaunchGoesThroughConsentAndTheMenuIntoLevelOne) {
    app::RunOptions o = replayOptions("0", 360);
    o.input = contentReplay("opening.jsonl");
    std::string error;
    auto runner = app::Runner::create(o, error);
    ASSERT_TRUE(runner) << error;
    ASSERT_EQ(runner->runAll(), 0);

    std::vector<std::string> story;
    for (const Json& l : readJsonLines(o.trace)) {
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
    const Json fin = readJsonLines(o.trace).back();
    EXPECT_EQ(fin["index"], 2);
    EXPECT_EQ(fin["MainmenuScript.count"], 2);
    EXPECT_EQ(fin["store"]["setConsent"], 1);

    const auto events = readJsonLines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "initialise");
}

}  // namespace
}  // namespace mc::test
