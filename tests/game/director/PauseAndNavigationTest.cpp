// The director's buttons: pause, resume, restart, main menu, next level, rate, later and the
// rewarded video.
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameFixture.h"
#include "game/frontend/MainmenuScript.h"

namespace mc::test {
namespace {

class PauseAndNavigationTest : public GameFixture {
protected:
    void expectControlLayers(bool shown) {
        EXPECT_EQ(active(level::Minimap), shown);
        EXPECT_EQ(active(level::LionCanvas), shown);
        EXPECT_EQ(active(level::RobotCanvas), shown);
        EXPECT_EQ(active(level::CarCanvas), shown);
    }
    // Whether the clock was set to `scale` after the last scene load was traced.
    bool scaleSetBeforeLoad(float scale) const {
        bool seen = false;
        for (const auto& l : trace) {
            if (l["event"] == "clock_scale") seen = l["scale"] == scale;
            if (l["event"] == "scene_loaded") return seen;
        }
        return false;
    }
};

TEST_F(PauseAndNavigationTest, PauseStopsTheClockAndTheSoundAndShowsThePausePanel) {
    load(2);
    startPlaying();
    trace.clear();
    click(level::PauseButton);
    expectControlLayers(false);
    EXPECT_TRUE(world().audio().paused());
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(active(level::pausepanel));
    EXPECT_EQ(traced("audio_paused").size(), 1u);

    const double t = world().clock().time();
    frames(10);
    EXPECT_EQ(world().clock().time(), t);
}

class ResumeInEveryFormTest : public PauseAndNavigationTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResumeInEveryFormTest, ResumeShowsAllThreeControlLayers) {
    load(2);
    startPlaying();
    // As a transformation leaves them: only the current form's layer shown.
    game::MainmenuScript::MorvikINT = GetParam();
    at(level::LionCanvas).setActive(GetParam() == game::forms::Lion);
    at(level::RobotCanvas).setActive(GetParam() == game::forms::Robot);
    at(level::CarCanvas).setActive(GetParam() == game::forms::Car);
    frames(1);

    click(level::PauseButton);
    click(level::Resume);
    expectControlLayers(true);
    EXPECT_FALSE(world().audio().paused());
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(active(level::pausepanel));
    EXPECT_EQ(traced("audio_unpaused").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Forms, ResumeInEveryFormTest, ::testing::Values(0, 1, 2));

TEST_F(PauseAndNavigationTest, RestartReloadsTheSameLevelWithTheClockRunning) {
    load(6);
    startPlaying();
    click(level::PauseButton);
    Ref<Object> before(&at(level::Director));
    trace.clear();
    click(level::PauseRestart);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
    expectControlLayers(true);
    ASSERT_EQ(world().scenes().loadedIndex(), 6) << "the scene changes at the end of the frame";

    frames(1);
    EXPECT_FALSE(before) << "the old level is gone";
    EXPECT_EQ(world().scenes().loadedIndex(), 6);
    EXPECT_EQ(world().scenes().activeName(), "6");
    ASSERT_EQ(traced("scene_loaded").size(), 1u);
    EXPECT_TRUE(scaleSetBeforeLoad(1.0f));
}

TEST_F(PauseAndNavigationTest, MainMenuLoadsBuildIndexOne) {
    load(9);
    startPlaying();
    click(level::PauseButton);
    trace.clear();
    click(level::PauseMenu);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
    expectControlLayers(true);
    frames(1);
    EXPECT_EQ(world().scenes().loadedIndex(), 1);
    EXPECT_EQ(world().scenes().activeName(), "menu");
    EXPECT_TRUE(scaleSetBeforeLoad(1.0f));
}

class NextFromEveryLevelTest : public PauseAndNavigationTest, public ::testing::WithParamInterface<int> {};

TEST_P(NextFromEveryLevelTest, NextLoadsTheFollowingBuildIndex) {
    const int index = GetParam();
    load(index);
    startPlaying();
    at(level::completepanel).setActive(true);
    world().clock().setTimeScale(0.0f);
    world().audio().setPaused(true);
    click(level::Next);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
    frames(1);
    EXPECT_EQ(world().scenes().loadedIndex(), index + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextFromEveryLevelTest, ::testing::Range(2, 11));

TEST_F(PauseAndNavigationTest, NextFromTheLastLevelLeadsToTheMainMenu) {
    // Whatever the scene list holds after the last level, it is no level to play.
    for (const bool sceneAfterIt : {false, true}) {
        SCOPED_TRACE(sceneAfterIt ? "a scene after the last level" : "the last level ends the list");
        std::vector<std::string> list = {"boot", "menu", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
        if (sceneAfterIt) list.push_back("extra");
        ContentFolder content(list);
        startWorld(content.dir());
        store.setInt(game::keys::Level, 12);
        load(11);
        startPlaying();
        at(level::completepanel).setActive(true);
        world().clock().setTimeScale(0.0f);
        world().audio().setPaused(true);
        click(level::Next);
        frames(1);
        EXPECT_EQ(world().scenes().loadedIndex(), 1);
        EXPECT_EQ(world().scenes().activeName(), "menu");
        EXPECT_EQ(world().clock().timeScale(), 1.0f);
        EXPECT_FALSE(world().audio().paused());
        EXPECT_EQ(store.getInt(game::keys::Level), 12) << "Next stores nothing";
    }
}

TEST_F(PauseAndNavigationTest, RateOpensTheGameStorePageAndHidesTheRatePanel) {
    const auto settings = nlohmann::json::parse(std::ifstream(gameContentDir() + "/settings.json"));
    load(2);
    startPlaying();
    at(level::ratepanel).setActive(true);  // the scene shows it
    click(level::Rate);
    EXPECT_EQ(host.opened, std::vector<std::string>{settings["gameStorePage"].get<std::string>()});
    EXPECT_FALSE(active(level::ratepanel));
    ASSERT_EQ(traced("address_opened").size(), 1u);
    EXPECT_EQ(traced("address_opened")[0]["url"], settings["gameStorePage"]);
}

TEST_F(PauseAndNavigationTest, LaterHidesTheRatePanelOnly) {
    load(2);
    startPlaying();
    at(level::ratepanel).setActive(true);
    click(level::Later);
    EXPECT_FALSE(active(level::ratepanel));
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

TEST_F(PauseAndNavigationTest, TheSkipButtonAsksForARewardedVideoAtPlacementFour) {
    load(3);
    startPlaying();
    click(level::PauseButton);
    click(level::SkipLevel);
    EXPECT_EQ(ads.shown, std::vector<int>{4});
    ASSERT_EQ(traced("ads_show_rewarded_video").size(), 1u);
    EXPECT_EQ(traced("ads_show_rewarded_video")[0]["placement"], 4);
    frames(3);
    EXPECT_EQ(world().scenes().loadedIndex(), 3) << "asking for a video skips nothing by itself";
}

}  // namespace
}  // namespace mc::test
