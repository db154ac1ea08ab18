// The chase replay of content/replays: a headless run of level 5 in which the player turns into
// the car while the robbers walk to their getaway car, sits through the cut-scene, continues the
// chase panel and drives after the gangsters: up the middle street on the gas, a brake, and a
// sliding right turn into the north street.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

class ChaseReplayTest : public ReplayFixture {};

TEST_F(ChaseReplayTest, TheCarSitsThroughTheGetawayAndSetsOffAfterTheGangsters) {
    app::RunOptions o = replayOptions("5", 1330);
    o.input = contentReplay("chase.jsonl");
    o.watch = {"CarBody", "Chase/GangsterCar", "Chase/ChaseUI/CarLife/Fill", "Chase/ChaseUI/ChasePanel/Body"};
    const ReplayRun run = runReplay(o);
    ASSERT_TRUE(ranCleanly(run));
    const auto trace = run.lines();
    ASSERT_FALSE(trace.empty());

    // The cut-scene as the trace tells it: the car form comes while the robbers walk, they vanish
    // into the getaway car, smoke, the life bar as it drives off, the panel 7.5 s after the robbers.
    std::vector<std::string> story;
    double robbersGone = -1.0, panel = -1.0;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        const std::string path = l.value("path", "");
        if (e == "activated" && path == "Level/Controls/CarControls") story.push_back("car form");
        if (e == "deactivated" && path == "Chase/Robbers/Robber1") {
            story.push_back("robbers in");
            robbersGone = l["time"];
        }
        if (e == "activated" && path == "Chase/GangsterCar/Smoke") story.push_back("smoke");
        if (e == "activated" && path == "Chase/ChaseUI/CarLife") story.push_back("life bar");
        if (e == "deactivated" && path == "Chase/MovieCam") story.push_back("cut-scene over");
        if (e == "activated" && path == "Chase/ChaseUI/ChasePanel") {
            story.push_back("chase panel");
            panel = l["time"];
        }
        if (e == "deactivated" && path == "Chase/ChaseUI/ChasePanel") story.push_back("chase");
        if (e == "activated" && (path == "Level/Panels/Failpanel" || path == "Level/Panels/completepanel"))
            story.push_back("ended: " + path);
    }
    const std::vector<std::string> expected = {"car form",       "robbers in",  "smoke", "life bar",
                                               "cut-scene over", "chase panel", "chase"};
    EXPECT_EQ(story, expected);
    EXPECT_NEAR(panel - robbersGone, 7.5, 0.02);

    const Json& last = trace.back();
    ASSERT_EQ(last["event"], "final");
    EXPECT_EQ(last["index"], 5);
    EXPECT_EQ(last["scale"], 1.0) << "the chase runs";
    EXPECT_EQ(last["MainmenuScript.MorvikINT"], 2);
    const Json& w = last["watch"];
    EXPECT_EQ(w["Chase/ChaseUI/ChasePanel/Body"]["text"], " Chase the Robbers Car ");
    EXPECT_EQ(w["Chase/ChaseUI/CarLife/Fill"]["fill"], 1.0);
    // The player's car went up the middle street and turned right into the north street, heading east.
    const Json& car = w["CarBody"];
    ASSERT_TRUE(car.is_object());
    EXPECT_GT(car["position"][0].get<double>(), 15.0);
    EXPECT_GT(car["position"][2].get<double>(), 24.0);
    EXPECT_LT(car["position"][2].get<double>(), 36.0);
    EXPECT_NEAR(car["rotation"][1].get<double>(), 85.0, 15.0);
    // Upright: pitch and roll within a few degrees of level (Euler degrees come as 0..360).
    for (int axis : {0, 2}) {
        const double a = std::fmod(car["rotation"][axis].get<double>() + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(a, 0.0, 5.0) << "axis " << axis;
    }
    // The gangsters are ahead, gone round the corner down the east street.
    const Json& gangsters = w["Chase/GangsterCar"];
    ASSERT_TRUE(gangsters.is_object());
    EXPECT_NEAR(gangsters["position"][0].get<double>(), 29.0, 1.5);
    EXPECT_LT(gangsters["position"][2].get<double>(), 0.0);
}

}  // namespace
}  // namespace mc::test
