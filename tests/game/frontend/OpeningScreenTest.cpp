// The opening loading screen: the services it starts and in what order, the bar that fills by a
// fixed amount per frame and loads the main menu on the 334th frame, and the status lines.
#include <string>
#include <vector>

#include "game/frontend/FrontendFixture.h"
#include "game/frontend/Trailer.h"

namespace mc::test {
namespace {

using OpeningScreenTest = FrontendFixture;


TEST_F(OpeningScreenTest, TheBarFirstReachesOneOnThe334thFrameAndTheMenuLoadsThen) {
    load(build::Boot);
    Slider* slider = at(menu::Bar).get<Slider>();
    ASSERT_NE(slider, nullptr);
    for (int f = 1; f <= 333; ++f) {
        world().frame(kFrame);
        ASSERT_LT(slider->value(), 1.0f) << "frame " << f;
        ASSERT_EQ(world().scenes().loadedIndex(), build::Boot) << "frame " << f;
    }
    EXPECT_NEAR(slider->value(), 333 * game::Trailer::kStepPerFrame, 1e-4f);
    world().frame(kFrame);
    EXPECT_EQ(world().scenes().loadedIndex(), build::Menu);
    EXPECT_EQ(traced("scene_loaded").back()["frame"], 334);
}

TEST_F(OpeningScreenTest, TheBarCountsFramesNotSecondsSoItIgnoresTheClock) {
    load(build::Boot);
    frames(1);
    world().clock().setTimeScale(0.0f);
    framesUntilScene(build::Menu, 400);
    EXPECT_EQ(traced("scene_loaded").back()["frame"], 334);
}

TEST_F(OpeningScreenTest, ItStartsTheAdvertsThenTheAnalyticsThenKeepsTheScreenOn) {
    load(build::Boot);
    frames(1);
    std::vector<std::string> order;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        if (e == "ads_initialise" || e == "analytics_initialise" || e == "keep_screen_on") order.push_back(e);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ads_initialise", "analytics_initialise", "keep_screen_on"}));
    EXPECT_TRUE(host.keepScreenOn);
}

// The consent reaches the service only once the player gave it (a first launch has not).
TEST_F(OpeningScreenTest, TheAdvertsGetTheConsentThePlayerGave) {
    const struct {
        int setConsent;
        bool expected;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        store.setInt(game::keys::setConsent, c.setConsent);
        startWorld();
        ads.initialised.clear();
        load(build::Boot);
        frames(1);
        EXPECT_EQ(ads.initialised, std::vector<bool>{c.expected}) << "setConsent " << c.setConsent;
    }
}

// At 60 frames a second the bar is full after 5.6 s, before the last lines; at 20 every line shows.
TEST_F(OpeningScreenTest, TheStatusLinesRunOnTheClockAndNeverHoldTheLoadBack) {
    const std::vector<std::string> all = {"SYNCHING EFFECTS...",        "GETTING FEATURES READY...", "ALIGNING IMAGES...",
                                          "LOADING MUSIC...",           "SYNCHING MISSIONS...",      "PREPARING WEAPONS...",
                                          "PREPARING REWARDS...",       "LOADING NECESSARY FILES...", "ALINGING CHAPTERS...",
                                          "LOADING..."};
    const struct {
        float dt;
        std::vector<std::string> seen;
    } cases[] = {{1.0f / 60.0f, {all.begin(), all.begin() + 4}}, {1.0f / 20.0f, all}};
    for (const auto& c : cases) {
        startWorld();
        load(build::Boot);
        std::vector<std::string> seen;
        while (world().scenes().loadedIndex() == build::Boot) {
            world().frame(c.dt);
            if (world().scenes().loadedIndex() != build::Boot) break;
            const std::string line = text(menu::Status);
            if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
        }
        EXPECT_EQ(seen, c.seen) << "frame time " << c.dt;
    }
}

}  // namespace
}  // namespace mc::test
