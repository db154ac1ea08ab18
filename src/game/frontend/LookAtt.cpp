/*
 * Takes the menu's form number, points Player at the matching entry of target and turns the object
 * towards it, repeating the choice each frame so a change of form is followed.
 */
#include "game/frontend/LookAtt.h"

#include "game/frontend/MainmenuScript.h"

namespace mc::game {

void LookAtt::describe(ClassBuilder<LookAtt>& c) { c.field("target", &LookAtt::target); }

void LookAtt::chooseForm() {
    const int form = MainmenuScript::MorvikINT;
    // A form of 3 fails this test and leaves changer alone, so the lookup below uses the last
    // index from 0 to 2.
    if (form >= 0 && form <= 2) changer = form;
    Player = &need(target, changer);
}

void LookAtt::onStart() { chooseForm(); }

void LookAtt::onUpdate() {
    chooseForm();
    object().lookAt(need(Player).position());
}

}  // namespace mc::game
