/*
 * Switches the menu's panels and leaves the player's choices in two statics, MorvikINT for the
 * form and count for the level. StartGame loads nothing itself: it opens the loading panel, and
 * LoadingBarScript then reads count and performs the load.
 */
#include "game/frontend/MainmenuScript.h"

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"

namespace mc::game {

void MainmenuScript::describe(ClassBuilder<MainmenuScript>& c) {
    c.field("Startpanel", &MainmenuScript::Startpanel)
        .field("ButtonSoundd", &MainmenuScript::ButtonSoundd)
        .field("Loadingpanel", &MainmenuScript::Loadingpanel)
        .field("SelectLevel", &MainmenuScript::SelectLevel);
    c.method("BtnSound", &MainmenuScript::BtnSound)
        .method("Playy", &MainmenuScript::Playy)
        .method("BackTostartPanel", &MainmenuScript::BackTostartPanel)
        .method("Lion", &MainmenuScript::Lion)
        .method("BackTpSelectanimal", &MainmenuScript::BackTpSelectanimal)
        .method("StartGame", &MainmenuScript::StartGame)
        .method("RAte", &MainmenuScript::RAte)
        .method("More", &MainmenuScript::More);
}

void MainmenuScript::onStart() { need(Startpanel).setActive(true); }

void MainmenuScript::BtnSound() { need(ButtonSoundd).setActive(true); }

void MainmenuScript::Playy() {
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(false);
}

void MainmenuScript::BackTostartPanel() {
    need(ButtonSoundd).setActive(false);
    need(Startpanel).setActive(true);
    need(SelectLevel).setActive(false);
}

void MainmenuScript::Lion() {
    need(Startpanel).setActive(false);
    need(ButtonSoundd).setActive(false);
    need(SelectLevel).setActive(true);
    // LookAtt, MinimapView and OFFSCreen use this number as an index into their lists of form
    // objects.
    MorvikINT = forms::Lion;
}

// The start panel stays hidden here, unlike in BackTostartPanel, and the form already chosen is
// kept.
void MainmenuScript::BackTpSelectanimal() {
    need(ButtonSoundd).setActive(false);
    need(SelectLevel).setActive(false);
}

void MainmenuScript::StartGame(int level) {
    need(SelectLevel).setActive(false);
    need(Loadingpanel).setActive(true);
    // Setting count after opening the panel works because LoadingBarScript reads it in onUpdate,
    // not in onStart; both steps belong in this one call.
    count = level;
}

void MainmenuScript::RAte() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::GameStorePage);
}

void MainmenuScript::More() {
    need(ButtonSoundd).setActive(false);
    world().openAddress(Address::DeveloperStorePage);
}

}  // namespace mc::game
