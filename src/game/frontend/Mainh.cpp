/*
 * Takes the player from the start panel through the mode list and a mode's level buttons to a
 * loaded scene, by switching panels on and off. The level buttons meet in chooseLevel, which
 * records the number in twelve shared flags and starts the sequence registered as Loadingg. That
 * sequence closes the mode panels, waits, and converts the flag that is set to a build index. The
 * escape key opens the exit panel without closing the others, and YesExit or NoExit answers it.
 */
#include "game/frontend/Mainh.h"

#include <algorithm>
#include <array>

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

namespace mc::game {

namespace {

// Index i holds the flag of level i + 1, so the order has to match the numbers that the level
// buttons pass to chooseLevel.
std::array<bool*, 12> flags() {
    return {&Mainh::one,  &Mainh::two,   &Mainh::three, &Mainh::four,  &Mainh::five,   &Mainh::six,
            &Mainh::seven, &Mainh::eight, &Mainh::nine,  &Mainh::ten,   &Mainh::eleven, &Mainh::twelve};
}

}  // namespace

void Mainh::describe(ClassBuilder<Mainh>& c) {
    c.field("Startpanel", &Mainh::Startpanel)
        .field("ButtonSoundd", &Mainh::ButtonSoundd)
        .field("Loadingpanel", &Mainh::Loadingpanel)
        .field("SelectLevel", &Mainh::SelectLevel)
        .field("firstmode", &Mainh::firstmode)
        .field("secondmode", &Mainh::secondmode)
        .field("thirdmode", &Mainh::thirdmode)
        .field("fourthmode", &Mainh::fourthmode)
        .field("ExitPanel", &Mainh::ExitPanel);
    c.method("BtnSound", &Mainh::BtnSound)
        .method("Playy", &Mainh::Playy)
        .method("BackTostartPanel", &Mainh::BackTostartPanel)
        .method("RAte", &Mainh::RAte)
        .method("More", &Mainh::More)
        .method("Mode1", &Mainh::Mode1)
        .method("Mode2", &Mainh::Mode2)
        .method("Mode3", &Mainh::Mode3)
        .method("Mode4", &Mainh::Mode4)
        .method("Backbuton", &Mainh::Backbuton)
        .method("Mode1level1", &Mainh::Mode1level1)
        .method("Mode1level2", &Mainh::Mode1level2)
        .method("Mode1level3", &Mainh::Mode1level3)
        .method("Mode2level1", &Mainh::Mode2level1)
        .method("Mode2level2", &Mainh::Mode2level2)
        .method("Mode2level3", &Mainh::Mode2level3)
        .method("Mode3level1", &Mainh::Mode3level1)
        .method("Mode3level2", &Mainh::Mode3level2)
        .method("Mode3level3", &Mainh::Mode3level3)
        .method("Mode4level1", &Mainh::Mode4level1)
        .method("Mode4level2", &Mainh::Mode4level2)
        .method("Mode4level3", &Mainh::Mode4level3)
        .method("YesExit", &Mainh::YesExit)
        .method("NoExit", &Mainh::NoExit);
    // chooseLevel starts this sequence by name and Loadingg stops it by name, so the string has to
    // stay the same in all three places.
    c.sequence("Loadingg", &Mainh::Loadingg);
}

// Level n is the gameplay level at build index n: the modes follow the mission kinds of the
// scene list (fights 2 and 3, chases 4 to 6, the gangster car 7 to 9, shoot-downs 10 and 11).
// The two ends name no level of their kind here (1 is the main menu, 12 a menu), so they load
// the nearest level of their mode instead of leaving the game.
int Mainh::buildIndexOfLevel(int n) { return std::clamp(n, scenes::FirstLevel, scenes::LastLevel); }

void Mainh::onUpdate() {
    // This only ever opens the panel: pressing escape again leaves it open, and NoExit closes it.
    if (input().keyDown("escape")) need(ExitPanel).setActive(true);
}

void Mainh::BtnSound() { need(ButtonSoundd).setActive(true); }

void Mainh::Playy() {
    need(SelectLevel).setActive(true);
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(false);
}

void Mainh::BackTostartPanel() {
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(true);
    need(SelectLevel).setActive(false);
}

void Mainh::RAte() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::GameStorePage);
}

void Mainh::More() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::DeveloperStorePage);
}

// Closes the mode list before opening the given mode's panel; Backbuton does the reverse. Mode1 to
// Mode4 differ only in the field they pass.
void Mainh::openMode(const Ref<Object>& mode) {
    need(SelectLevel).setActive(false);
    need(mode).setActive(true);
}

void Mainh::Mode1() { openMode(firstmode); }
void Mainh::Mode2() { openMode(secondmode); }
void Mainh::Mode3() { openMode(thirdmode); }
void Mainh::Mode4() { openMode(fourthmode); }

// Nothing records which mode is open, so all four panels are closed before the mode list returns.
void Mainh::Backbuton() {
    need(firstmode).setActive(false);
    need(secondmode).setActive(false);
    need(thirdmode).setActive(false);
    need(fourthmode).setActive(false);
    need(SelectLevel).setActive(true);
}

void Mainh::chooseLevel(int n) {
    const auto all = flags();
    // The flags are static and may still hold an earlier choice, so the other eleven are cleared:
    // n = 5, the second button of mode 2, leaves only five true.
    for (int i = 0; i < 12; ++i) *all[i] = i == n - 1;
    need(Loadingpanel).setActive(true);
    startSequence("Loadingg");
}

void Mainh::Mode1level1() { chooseLevel(1); }
void Mainh::Mode1level2() { chooseLevel(2); }
void Mainh::Mode1level3() { chooseLevel(3); }
void Mainh::Mode2level1() { chooseLevel(4); }
void Mainh::Mode2level2() { chooseLevel(5); }
void Mainh::Mode2level3() { chooseLevel(6); }
void Mainh::Mode3level1() { chooseLevel(7); }
// Numbers run on through the modes, three to each, so mode 3, button 2 is 3 * 2 + 2 = 8.
void Mainh::Mode3level2() { chooseLevel(8); }
void Mainh::Mode3level3() { chooseLevel(9); }
void Mainh::Mode4level1() { chooseLevel(10); }
void Mainh::Mode4level2() { chooseLevel(11); }
void Mainh::Mode4level3() { chooseLevel(12); }

void Mainh::YesExit() { world().quit(); }

void Mainh::NoExit() { need(ExitPanel).setActive(false); }

// Started by a button of one mode but not told which, so it closes all four panels. The loading
// panel is already showing by then, as chooseLevel opens it before starting the sequence.
Task Mainh::Loadingg() {
    need(firstmode).setActive(false);
    need(secondmode).setActive(false);
    need(thirdmode).setActive(false);
    need(fourthmode).setActive(false);
    co_await Wait{kLoadingSeconds};
    // Read after the wait, so the flags as they stand then decide. Levels 2 to 11 pass through
    // unchanged, level 1 is raised to build index 2 and level 12 lowered to 11.
    const auto all = flags();
    for (int i = 0; i < 12; ++i)
        if (*all[i]) world().scenes().load(buildIndexOfLevel(i + 1));
    // This names the very sequence it is called from, so it comes last, after the load has been
    // requested.
    stopSequences("Loadingg");
}

}  // namespace mc::game
