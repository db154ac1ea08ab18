/*
 * Drives the menu by switching panels on and off, with the selected item and the chosen level held
 * in statics shared by all instances. onUpdate polls the stored score and derives the button
 * states from counter, so Next and previous only move the number and a later onUpdate wraps and
 * shows it. A level button goes through chooseLevel, which sets one flag and starts Loadingg; that
 * sequence waits and turns the flag into a build index.
 */
#include "game/frontend/MainMenu.h"

#include <array>
#include <string>

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace mc::game {

namespace {

// Index i holds the flag of level i + 1. chooseLevel and Loadingg both count on this order.
std::array<bool*, 10> flags() {
    return {&MainMenu::one, &MainMenu::two,   &MainMenu::three, &MainMenu::four, &MainMenu::five,
            &MainMenu::six, &MainMenu::seven, &MainMenu::eight, &MainMenu::nine, &MainMenu::ten};
}

}  // namespace

void MainMenu::describe(ClassBuilder<MainMenu>& c) {
    c.field("Startpanel", &MainMenu::Startpanel)
        .field("ButtonSoundd", &MainMenu::ButtonSoundd)
        .field("Loadingpanel", &MainMenu::Loadingpanel)
        .field("SelectLevel", &MainMenu::SelectLevel)
        .field("scoretxt", &MainMenu::scoretxt)
        .field("Playbtn", &MainMenu::Playbtn)
        .field("unlockbtn", &MainMenu::unlockbtn);
    c.method("BtnSound", &MainMenu::BtnSound)
        .method("Playy", &MainMenu::Playy)
        .method("RAte", &MainMenu::RAte)
        .method("More", &MainMenu::More)
        .method("BackTostartPanel", &MainMenu::BackTostartPanel)
        .method("Next", &MainMenu::Next)
        .method("previous", &MainMenu::previous)
        .method("StartGame", &MainMenu::StartGame)
        .method("Unlock", &MainMenu::Unlock)
        .method("Level1", &MainMenu::Level1)
        .method("Level2", &MainMenu::Level2)
        .method("Level3", &MainMenu::Level3)
        .method("Level4", &MainMenu::Level4)
        .method("Level5", &MainMenu::Level5)
        .method("Level6", &MainMenu::Level6)
        .method("Level7", &MainMenu::Level7)
        .method("Level8", &MainMenu::Level8)
        .method("Level9", &MainMenu::Level9)
        .method("Level10", &MainMenu::Level10);
}

// The scene list keeps build index 1 for the main menu, so the grid's level n is the gameplay
// level at build index n + 1 (levels 2 to 11).
int MainMenu::buildIndexOfLevel(int n) { return scenes::FirstLevel + n - 1; }

void MainMenu::onStart() {
    abc = world().store().getFloat(keys::score);
    need(Startpanel).setActive(true);
    // counter is static and keeps its value between scenes, so the menu puts it back to the first
    // item when it opens.
    counter = 1;
}

void MainMenu::onUpdate() {
    abc = world().store().getFloat(keys::score);
    // The text is written only when it changes, so a still menu allocates nothing per frame.
    const std::string shown = std::to_string(static_cast<int>(abc));
    Text& score = need(scoretxt);
    if (score.text != shown) score.text = shown;
    // previous on item 1 gives 0, which becomes 2 before the tests below, so the buttons are right
    // in the same frame.
    if (counter == 0) counter = 2;
    if (counter == 1) {
        need(unlockbtn).setActive(false);
        need(Playbtn).setActive(true);
    }
    if (counter == 2) {
        // The value 2 under car2 marks the second item as bought, and Unlock writes it. Any other
        // value shows the unlock button in place of the play button.
        const bool bought = world().store().getInt(keys::car2) == 2;
        need(Playbtn).setActive(bought);
        need(unlockbtn).setActive(!bought);
    }
    // Next on item 2 gives 3, which matches neither test above, so the buttons keep their state
    // for this frame and item 1 appears on the next one.
    if (counter == 3) counter = 1;
}

// Handlers such as Playy and Next switch this object off again, so the next call is a change from
// off to on.
void MainMenu::BtnSound() { need(ButtonSoundd).setActive(true); }

void MainMenu::Playy() {
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(false);
}

void MainMenu::RAte() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::GameStorePage);
}

void MainMenu::More() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::DeveloperStorePage);
}

void MainMenu::BackTostartPanel() {
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(true);
}

void MainMenu::Next() {
    need(ButtonSoundd).setActive(false);
    counter += 1;
}

void MainMenu::previous() {
    need(ButtonSoundd).setActive(false);
    counter -= 1;
}

void MainMenu::StartGame() {
    need(ButtonSoundd).setActive(false);
    need(SelectLevel).setActive(true);
}

void MainMenu::Unlock() {
    need(ButtonSoundd).setActive(false);
    // abc is the score from the last read of the store. A score of 620 leaves 120 and 499 buys
    // nothing; on item 1 the press only hides the click sound.
    if (abc >= kUnlockPrice && counter == 2) {
        abc -= kUnlockPrice;
        world().store().setInt(keys::car2, 2);
        world().store().setFloat(keys::score, abc);
    }
}

void MainMenu::chooseLevel(int n) {
    const auto all = flags();
    // Clears nine flags while setting one, so a choice left in the statics from an earlier visit
    // cannot load as well: n = 3 leaves only three true.
    for (int i = 0; i < 10; ++i) *all[i] = i == n - 1;
    need(Loadingpanel).setActive(true);
    startSequence(Loadingg());
}

void MainMenu::Level1() { chooseLevel(1); }
void MainMenu::Level2() { chooseLevel(2); }
void MainMenu::Level3() { chooseLevel(3); }
void MainMenu::Level4() { chooseLevel(4); }
void MainMenu::Level5() { chooseLevel(5); }
void MainMenu::Level6() { chooseLevel(6); }
void MainMenu::Level7() { chooseLevel(7); }
void MainMenu::Level8() { chooseLevel(8); }
void MainMenu::Level9() { chooseLevel(9); }
void MainMenu::Level10() { chooseLevel(10); }

Task MainMenu::Loadingg() {
    need(SelectLevel).setActive(false);
    co_await Wait{kLoadingSeconds};
    // The flags are read after the wait, so the choice as it stands then decides. With three set,
    // i is 2 and level 3 loads build index 4.
    const auto all = flags();
    for (int i = 0; i < 10; ++i)
        if (*all[i]) world().scenes().load(buildIndexOfLevel(i + 1));
}

}  // namespace mc::game
