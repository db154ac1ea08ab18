// The local advertising and analytics stand-ins: a rewarded video is a full-screen overlay that
// counts real seconds (the game clock may stand still), can be closed only at its end and then
// reports the reward; with no video available nothing shows. Analytics events land in a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/LocalAds.h"
#include "platform/world/World.h"
#include "platform/services/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs a whole Engine on a settings file written into a temporary folder, with LocalAds plugged in
// as its advertising service. A test calls start(), asks the world for a video, pushes time on
// with frame() and looks at the overlay object, the requests noted in ads.shown and the trace
// events. The trace sink copies event names into a vector, which is how a reward is seen. The
// settings check and the analytics test need no engine and use just the folder.
class LocalAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir = fs::path(::testing::TempDir()) / ("mc-ads-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        registerEngineComponents();
    }
    void TearDown() override {
        // The engine goes first: its trace sink writes to `events`, which is declared later and
        // would otherwise be destroyed before it.
        engine.reset();
        fs::remove_all(dir);
    }
    /// A world whose settings say whether a video is available.
    void start(const char* available) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the Engine is built. `available` is pasted in after the last member
        // and must be empty or start with a comma.
        std::ofstream(dir / "settings.json")
            << R"({"gameStorePage": "https://a.example", "developerStorePage": "https://b.example",)"
            << R"( "privacyPolicyPage": "https://c.example")" << available << "}";
        EngineSettings s;
        s.contentDir = dir.string();
        s.ads = &ads;
        engine = std::make_unique<Engine>(s);
        world = &engine->world();
        world->trace().setSink([this](const Json& l) { events.push_back(l["event"]); });
        Object& listener = world->createObject("Listener");
        listener.add<RewardEvents>();
    }
    Object* overlay() { return world->findPath(LocalAds::kOverlayName); }
    Object* close() { return world->findPath(std::string(LocalAds::kOverlayName) + "/Backdrop/Close"); }
    int rewards() const { return static_cast<int>(std::count(events.begin(), events.end(), "ads_reward")); }

    fs::path dir;
    LocalAds ads;
    std::unique_ptr<Engine> engine;
    World* world = nullptr;
    std::vector<std::string> events;
};

TEST_F(LocalAdsTest, AVideoCountsRealSecondsIsClosableOnlyAtItsEndAndThenRewards) {
    start("");
    world->frame(1.0f / 60.0f);
    world->clock().setTimeScale(0.0f);  // the pause panel stops the clock behind the video
    world->adsShowRewardedVideo(4);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(ads.shown, std::vector<int>{4});
    ASSERT_NE(close(), nullptr);
    EXPECT_FALSE(close()->activeSelf());

    // Nineteen quarter seconds stop just short of the end; the twentieth, further down, makes 5 s
    // and brings up the close button.
    for (int i = 0; i < 19; ++i) world->frame(0.25f);  // 4.75 s
    EXPECT_FALSE(close()->activeSelf());
    EXPECT_FALSE(world->ui().click(*close()));
    // Calls the handler directly, past the hidden button, so the overlay itself has to refuse an
    // early close.
    world->call(*overlay()->get<RewardedVideoOverlay>(), "Close");
    EXPECT_EQ(rewards(), 0) << "closing before the end is no watched video";

    world->frame(0.25f);
    EXPECT_TRUE(close()->activeSelf());
    EXPECT_TRUE(world->ui().click(*close()));
    EXPECT_EQ(rewards(), 1);
    // The reward is counted straight after the click, but the overlay is looked for again only
    // after one more frame.
    world->frame(1.0f / 60.0f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(ads.playing());
}

TEST_F(LocalAdsTest, NothingBehindTheVideoCanBePressed) {
    start("");
    Object& behind = world->createObject("Behind");
    behind.add<Canvas>();
    Object& button = world->createObject("Button", &behind);
    button.add<UiRect>().stretch = true;
    button.add<Image>();
    button.add<Button>();
    const Vec2 centre{640.0f, 360.0f};
    // Shows that the button can be hit without the video, so the null below is the overlay's
    // doing.
    ASSERT_EQ(world->ui().hit(centre), &button);
    world->adsShowRewardedVideo(4);
    EXPECT_EQ(world->ui().hit(centre), nullptr);
}

TEST_F(LocalAdsTest, WithNoVideoAvailableTheCallIsRecordedAndNothingShows) {
    start(R"(, "rewardedVideoAvailable": false)");
    world->adsShowRewardedVideo(4);
    world->frame(1.0f / 60.0f);
    // The request is noted even though no overlay comes up.
    EXPECT_EQ(ads.shown, std::vector<int>{4});
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(LocalAdsTest, ASecondRequestWhileAVideoPlaysShowsNoSecondOverlay) {
    start("");
    world->adsShowRewardedVideo(4);
    world->adsShowRewardedVideo(4);
    world->frame(1.0f / 60.0f);
    int overlays = 0;
    // Adds one for each root object with the overlay's name, as a bool counts as 0 or 1.
    for (Object* o : world->roots()) overlays += o->name() == LocalAds::kOverlayName;
    EXPECT_EQ(overlays, 1);
    // Both requests are noted although one overlay shows. The extra parentheses keep the macro
    // from splitting its arguments at the comma.
    EXPECT_EQ(ads.shown, (std::vector<int>{4, 4}));
}

TEST_F(LocalAdsTest, TheSettingMustBeTrueOrFalse) {
    std::ofstream(dir / "bad.json") << R"({"gameStorePage": "https://a.example", "developerStorePage": "https://b.example",)"
                                    << R"( "privacyPolicyPage": "https://c.example", "rewardedVideoAvailable": 1})";
    // The value 1 is a number, not a boolean, so loading must fail and name both the field and the
    // file.
    auto s = Settings::load(dir / "bad.json");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().field, "rewardedVideoAvailable");
    EXPECT_NE(s.error().file.find("bad.json"), std::string::npos);
}

TEST_F(LocalAdsTest, AnalyticsAppendOneJsonLinePerStart) {
    const fs::path file = dir / "analytics.jsonl";
    for (int run = 0; run < 2; ++run) {
        // A fresh object per run stands for a new start of the game: its own counter reads 1
        // again, while the file has to keep the line of the run before.
        LocalAnalytics analytics(file.string());
        analytics.initialise();
        EXPECT_EQ(analytics.initialised, 1);
    }
    std::ifstream in(file);
    std::vector<Json> lines;
    // Json::parse throws on a malformed line, so each line has to be complete JSON by itself.
    for (std::string l; std::getline(in, l);) lines.push_back(Json::parse(l));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_EQ(l["event"], "initialise");
        EXPECT_TRUE(l["at"].is_string());
    }
}

}  // namespace
}  // namespace mc::test
