// The two level-grid menus: the ten-level menu's item choice, score unlock and score display,
// its level buttons behind the loading panel, and the four-mode menu's modes, levels and exit
// panel. Both wait 2 s of game clock before they load, so a stopped clock holds the load.
#include <string>
#include <vector>

#include "game/frontend/FrontendFixture.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Mainh.h"

namespace mc::test {
namespace {

// The object that carries the MainMenu component in the levelgrid scene. The constants below are
// paths in the same scene.
constexpr const char* kGrid = "Grid";
constexpr const char* kPlaybtn = "GridCanvas/Items/Item/Playbtn";
constexpr const char* kUnlockbtn = "GridCanvas/Items/Item/unlockbtn";
constexpr const char* kScore = "GridCanvas/Items/Score/Value";
constexpr const char* kGridLevels = "GridCanvas/SelectLevel";
constexpr const char* kGridLoading = "GridCanvas/Loadingpanel";

class GridMenusTest : public FrontendFixture {
protected:
    // Opens the scene and passes its start panel, which leaves the item choice on screen. A score
    // of 0 means the store is left alone, so a test may write its own score first and call this
    // without an argument.
    void openGrid(float score = 0.0f) {
        if (score != 0.0f) store.setFloat(game::keys::score, score);
        load("levelgrid");
        frames(1);
        click("GridCanvas/Startpanel/Play");
    }
    // Calls the component's method by name instead of tapping a button, so the test needs no path
    // for the arrow or unlock buttons.
    void grid(const std::string& method) { press(kGrid, "MainMenu", method); }
    void openModes() {
        load("modes");
        frames(1);
    }
    void modes(const std::string& method) { press("Modes", "Mainh", method); }
};

// The price is inclusive: 500.0 buys and leaves 0, 750.5 leaves 250.5, and 499.9 changes neither
// the score nor car2. A purchase is stored as car2 = 2, the number of the item.
TEST_F(GridMenusTest, TheSecondItemCostsFiveHundredPoints) {
    const struct {
        float score;
        bool bought;
        float left;
    } cases[] = {{499.9f, false, 499.9f}, {500.0f, true, 0.0f}, {750.5f, true, 250.5f}};
    for (const auto& c : cases) {
        // Each case gets a new store and a new world. Otherwise the car2 = 2 bought with 500.0
        // would still be there in the 750.5 case, and the item would be owned before Unlock is
        // called.
        engine_.reset();
        store = Store::inMemory();
        startWorld();
        openGrid(c.score);
        grid("Next");
        frames(1);
        EXPECT_TRUE(active(kUnlockbtn)) << c.score;
        grid("Unlock");
        frames(1);
        EXPECT_EQ(store.getInt(game::keys::car2), c.bought ? 2 : 0) << c.score;
        EXPECT_FLOAT_EQ(store.getFloat(game::keys::score), c.left) << c.score;
        EXPECT_EQ(active(kPlaybtn), c.bought) << c.score;
        EXPECT_EQ(active(kUnlockbtn), !c.bought) << c.score;
    }
}

// The score of 1000 would cover the price, so it is the selection of item 1 that prevents the
// purchase, not a lack of points.
TEST_F(GridMenusTest, UnlockWhileTheFirstItemIsSelectedChangesNothing) {
    openGrid(1000.0f);
    grid("Unlock");
    EXPECT_EQ(store.getInt(game::keys::car2), 0);
    EXPECT_FLOAT_EQ(store.getFloat(game::keys::score), 1000.0f);
}

// The cases tell truncation from its neighbours: rounding would show 12.9 as 13, and rounding down
// would show -3.7 as -4. The scene is opened again for each score, and openGrid without an
// argument keeps the value just stored.
TEST_F(GridMenusTest, TheScoreIsShownTruncatedTowardsZero) {
    const std::pair<float, const char*> cases[] = {{12.9f, "12"}, {-3.7f, "-3"}, {0.0f, "0"}, {500.0f, "500"}};
    for (auto [score, shown] : cases) {
        store.setFloat(game::keys::score, score);
        openGrid();
        EXPECT_EQ(text(kScore), shown) << score;
    }
}

// The counter leaves its range for a moment: previous takes it from 1 to 0 at once, and only the
// next frame wraps it to 2. Code that reads it between the call and the frame can therefore see a
// number that names no item.
TEST_F(GridMenusTest, NextAndPreviousCycleBetweenTheTwoItems) {
    openGrid();
    EXPECT_EQ(game::MainMenu::counter, 1);
    grid("previous");
    EXPECT_EQ(game::MainMenu::counter, 0);
    frames(1);
    EXPECT_EQ(game::MainMenu::counter, 2) << "previous on item 1 selects item 2";
    grid("Next");
    frames(1);
    EXPECT_EQ(game::MainMenu::counter, 1) << "next on item 2 selects item 1";
    // The buttons are checked one frame after the counter has wrapped.
    frames(1);
    EXPECT_TRUE(active(kPlaybtn));
    EXPECT_FALSE(active(kUnlockbtn));
}

// Brackets the wait from both sides. The 300 frames on a stopped clock must not count, 1.9 s of
// running clock is still too short, and the remaining 0.1 s and the load must fit into 15 frames.
// Level 3 has build index 4.
TEST_F(GridMenusTest, ALevelButtonHidesTheGridAndLoadsAfterTwoSecondsOfRunningClock) {
    openGrid();
    click(kPlaybtn);
    ASSERT_TRUE(active(kGridLevels));
    click("GridCanvas/SelectLevel/Level3");
    EXPECT_FALSE(active(kGridLevels)) << "no second level can be chosen";
    EXPECT_TRUE(active(kGridLoading));
    world().clock().setTimeScale(0.0f);
    frames(300);
    EXPECT_EQ(world().scenes().activeName(), "levelgrid") << "a stopped clock holds the wait";
    world().clock().setTimeScale(1.0f);
    gameSeconds(1.9);
    EXPECT_EQ(world().scenes().activeName(), "levelgrid");
    framesUntilScene(game::MainMenu::buildIndexOfLevel(3), 15);
    EXPECT_TRUE(game::MainMenu::three);
}

// The level flags are static and outlive the scene, so the choice of level 5 is still on record
// when the grid opens again. It has to be cleared by the new choice, or two levels would be marked
// at once.
TEST_F(GridMenusTest, OnlyTheLastChoiceCounts) {
    openGrid();
    click(kPlaybtn);
    click("GridCanvas/SelectLevel/Level5");
    framesUntilScene(game::MainMenu::buildIndexOfLevel(5), 130);
    openGrid();
    click(kPlaybtn);
    click("GridCanvas/SelectLevel/Level3");
    framesUntilScene(game::MainMenu::buildIndexOfLevel(3), 130);
    EXPECT_FALSE(game::MainMenu::five);
}

// The two menus number differently. MainMenu takes a level and adds one, so level 1 is index 2 and
// level 10 is index 11. Mainh takes the index itself and holds it between 2 and 11, so 1 becomes 2
// and 12 becomes 11.
TEST_F(GridMenusTest, TheGridsLevelsAreTheTenGameplayLevels) {
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(game::MainMenu::buildIndexOfLevel(n), n + 1) << n;
    const std::pair<int, int> modes[] = {{1, 2}, {2, 2}, {3, 3}, {4, 4}, {9, 9}, {10, 10}, {11, 11}, {12, 11}};
    for (auto [n, index] : modes) EXPECT_EQ(game::Mainh::buildIndexOfLevel(n), index) << n;
}

// Back returns from the mode's panel to the mode list, and the mode can then be opened again.
// Level3 of the second mode sets the flag six, and build index 6 is the scene that loads.
TEST_F(GridMenusTest, AModeOpensItsPanelAndItsLevelLoadsAfterTheWait) {
    openModes();
    click("ModesCanvas/Startpanel/Play");
    EXPECT_TRUE(active("ModesCanvas/SelectLevel"));
    click("ModesCanvas/SelectLevel/Mode2");
    EXPECT_FALSE(active("ModesCanvas/SelectLevel"));
    EXPECT_TRUE(active("ModesCanvas/secondmode"));
    click("ModesCanvas/secondmode/Back");
    EXPECT_TRUE(active("ModesCanvas/SelectLevel"));
    click("ModesCanvas/SelectLevel/Mode2");
    click("ModesCanvas/secondmode/Level3");
    EXPECT_FALSE(active("ModesCanvas/secondmode")) << "the mode panels close at once";
    EXPECT_TRUE(active("ModesCanvas/Loadingpanel"));
    EXPECT_TRUE(game::Mainh::six);
    gameSeconds(1.9);
    EXPECT_EQ(world().scenes().activeName(), "modes");
    framesUntilScene(6, 15);
}

// A second back does not close this panel, unlike the one on the main menu. After No the key opens
// it again, and Yes has to reach both the world's quit request and the host.
TEST_F(GridMenusTest, TheBackKeyOpensTheExitPanelWhichStaysOpenUntilNo) {
    openModes();
    back();
    EXPECT_TRUE(active("ModesCanvas/ExitPanel"));
    back();
    EXPECT_TRUE(active("ModesCanvas/ExitPanel"));
    click("ModesCanvas/ExitPanel/Card/No");
    EXPECT_FALSE(active("ModesCanvas/ExitPanel"));
    EXPECT_FALSE(world().quitRequested());
    back();
    click("ModesCanvas/ExitPanel/Card/Yes");
    EXPECT_TRUE(world().quitRequested());
    EXPECT_TRUE(host.quitAsked);
}

TEST_F(GridMenusTest, BothGridMenusLeadBackToTheMainMenu) {
    for (const char* scene : {"levelgrid", "modes"}) {
        load(scene);
        frames(1);
        // The loop variable is a plain character pointer, so one side is made a std::string to
        // compare the text and not the addresses.
        click(std::string(scene == std::string("levelgrid") ? "GridCanvas" : "ModesCanvas") + "/Startpanel/MainMenu");
        // One frame is enough here, since the way back does not go through the two-second wait of
        // the level buttons.
        frames(1);
        EXPECT_EQ(world().scenes().loadedIndex(), build::Menu) << scene;
    }
}

}  // namespace
}  // namespace mc::test
