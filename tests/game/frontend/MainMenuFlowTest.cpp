// The main menu: its panels, the form and level choice, the loading panel that loads the chosen
// build index over several frames, the store pages, the level locks and the key check.
#include <string>
#include <vector>

#include "game/frontend/FrontendFixture.h"
#include "game/frontend/LoadingBarScript.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/unlock.h"
#include "game/frontend/unlocksystem.h"

namespace mc::test {
namespace {

using MainMenuFlowTest = FrontendFixture;

// The form number is static and set to 2 first, so the 0 read later must have been written by the
// Lion button and is not just a starting value. Each Back closes one panel and opens the one
// before it.
TEST_F(MainMenuFlowTest, FromTheStartPanelThroughTheFormToTheLevelSelectionAndBack) {
    game::MainmenuScript::MorvikINT = 2;
    openAnsweredMenu();
    EXPECT_TRUE(active(menu::Startpanel));
    EXPECT_FALSE(active(menu::SelectLevel));
    click(menu::Play);
    EXPECT_FALSE(active(menu::Startpanel));
    EXPECT_TRUE(active(menu::FormSelect));
    click(menu::Lion);
    EXPECT_TRUE(active(menu::SelectLevel));
    EXPECT_EQ(game::MainmenuScript::MorvikINT, 0);
    click("MenuCanvas/SelectLevel/Back");
    EXPECT_FALSE(active(menu::SelectLevel));
    EXPECT_TRUE(active(menu::FormSelect));
    click("MenuCanvas/FormSelect/Back");
    EXPECT_TRUE(active(menu::Startpanel));
}

// The argument is a build index, not a level number, and is kept in the static count, where the
// loading panel finds it. Calling StartGame directly skips the form and level panels.
TEST_F(MainMenuFlowTest, StartGameStoresTheBuildIndexAndTheLoadingPanelLoadsIt) {
    openAnsweredMenu();
    press(menu::Script, "MainmenuScript", "StartGame", 5);
    EXPECT_EQ(game::MainmenuScript::count, 5);
    EXPECT_TRUE(active(menu::Loadingpanel));
    EXPECT_FALSE(active(menu::SelectLevel));
    frames(1);
    EXPECT_TRUE(active(menu::LoadingBar)) << "the bar shows once the load has started";
    framesUntilScene(5, 60);
    EXPECT_EQ(world().scenes().activeName(), "5");
    // The two loads are the menu and scene 5. A panel that asked for the scene again while the
    // first load was still running would add a third.
    EXPECT_EQ(traced("scene_loaded").size(), 2u) << "one load only";
}

// Button n passes n + 1, as the levels follow the boot and menu scenes: Level1 gives 2 and Level10
// gives 11. Only the stored index is checked; the load itself is not awaited.
TEST_F(MainMenuFlowTest, ALevelButtonPassesItsLevelsBuildIndex) {
    const std::pair<const char*, int> cases[] = {{"Level1", 2}, {"Level2", 3}, {"Level10", 11}};
    for (auto [button, index] : cases) {
        startWorld();
        openAnsweredMenu();
        click(menu::Play);
        click(menu::Lion);
        click(std::string(menu::SelectLevel) + "/" + button);
        EXPECT_EQ(game::MainmenuScript::count, index) << button;
    }
}

// The loaded index would also be the menu's if nothing had happened, so the count of two loads is
// what shows that the menu was loaded anew. The loading panel is closed again, and the player is
// not left behind it.
TEST_F(MainMenuFlowTest, AChosenIndexThatNamesNoSceneBringsTheMenuBack) {
    openAnsweredMenu();
    press(menu::Script, "MainmenuScript", "StartGame", 99);
    frames(2);
    EXPECT_EQ(world().scenes().loadedIndex(), build::Menu);
    EXPECT_EQ(traced("scene_loaded").size(), 2u) << "the menu again";
    EXPECT_FALSE(active(menu::Loadingpanel));
}

// The progress is divided by 0.9 and held between 0 and 1: 0.45 fills half the bar and 0.9 all of
// it, while 1.0 would give 1.11 and is cut to 1. Below zero the bar stays empty.
TEST_F(MainMenuFlowTest, TheBarShowsTheLoadProgressOverNineTenths) {
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.45f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-0.2f, 0.0f}};
    for (auto [progress, shown] : cases) EXPECT_FLOAT_EQ(game::LoadingBarScript::barValue(progress), shown) << progress;
}

// The pages are compared in the order of the clicks, so swapped buttons would fail: Rate opens the
// game's page, More the developer's.
TEST_F(MainMenuFlowTest, RateAndMoreOpenTheTwoStorePages) {
    openAnsweredMenu();
    click(menu::Rate);
    click(menu::More);
    EXPECT_EQ(host.opened,
              (std::vector<std::string>{world().settings().gameStorePage, world().settings().developerStorePage}));
}

// The test stores no level progress, only the consent answer, so the locks go without any level
// having been finished. The level selection is opened and given a frame before they are checked.
TEST_F(MainMenuFlowTest, EveryLevelButTheFirstHasItsLockTakenOff) {
    openAnsweredMenu();
    EXPECT_EQ(find("MenuCanvas/SelectLevel/Level1/Lock"), nullptr) << "the first level has no lock";
    click(menu::Play);
    click(menu::Lion);
    frames(1);
    for (int n = 2; n <= 10; ++n) EXPECT_FALSE(active("MenuCanvas/SelectLevel/Level" + std::to_string(n) + "/Lock")) << n;
}

// Small scenes of plain objects for the two lock behaviours.
class LockTest : public FrontendFixture {
protected:
    // The world owns the object; the reference is good only as long as that world.
    Object& make(const std::string& name) { return world().createObject(name); }
};

// The list holds a single entry, for level 1. It is treated like the first level of the real menu,
// which is never unlocked by this script, so its lock object stays active.
TEST_F(LockTest, AListWithOneEntryTouchesNoLock) {
    Object& lock = make("Lock");
    auto& u = make("Selection").add<game::unlocksystem>();
    u.level.push_back({Ref<Object>(&lock), 1});
    frames(1);
    EXPECT_TRUE(lock.activeSelf());
}

// The key selectedlevelN hides the object of level N + 1, but only if its value is N. So
// selectedlevel3 = 3 hides level 4, while selectedlevel3 = 4 hides neither level 4 nor level 5.
// The last key, 9, reaches level 10.
TEST_F(LockTest, TheKeyCheckHidesTheNextLevelsObjectOnlyForItsOwnDigit) {
    const struct {
        const char* key;
        int value;
        int hidden;  // level number whose object goes, 0 for none
    } cases[] = {{"selectedlevel3", 3, 4}, {"selectedlevel3", 4, 0}, {"selectedlevel1", 1, 2}, {"selectedlevel9", 9, 10}};
    for (const auto& c : cases) {
        // A new world and an empty store for each case. Otherwise selectedlevel1 = 1 from the
        // third case would still hide level 2 in the fourth.
        engine_.reset();
        store = Store::inMemory();
        startWorld();
        store.setInt(c.key, c.value);
        auto& u = make("Unlock").add<game::unlock>();
        std::vector<Object*> objects;
        // Lists the component's fields in level order, starting at level 2, so level n sits at n -
        // 2: level2 at 0 and level10 at 8. The objects vector follows the same offset.
        Ref<Object>* fields[] = {&u.level2, &u.level3, &u.level4, &u.level5, &u.level6,
                                 &u.level7, &u.level8, &u.level9, &u.level10};
        for (int n = 2; n <= 10; ++n) {
            objects.push_back(&make("level" + std::to_string(n)));
            *fields[n - 2] = Ref<Object>(objects.back());
        }
        // The store value and all nine references are set before this frame, the only one in which
        // the component runs.
        frames(1);
        for (int n = 2; n <= 10; ++n)
            EXPECT_EQ(objects[n - 2]->activeSelf(), n != c.hidden) << c.key << "=" << c.value << ", level" << n;
    }
}

}  // namespace
}  // namespace mc::test
