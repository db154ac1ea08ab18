/*
 * Stores the form in a static of `MainmenuScript`, then hides before it shows, so an object in
 * both lists ends up switched on.
 */
#include "game/weapons/RangeStart.h"

#include "game/frontend/MainmenuScript.h"
#include "platform/core/Clock.h"

namespace mc::game {

void RangeStart::describe(ClassBuilder<RangeStart>& c) {
    c.field("form", &RangeStart::form).field("hide", &RangeStart::hide).field("show", &RangeStart::show);
}

void RangeStart::onStart() {
    MainmenuScript::MorvikINT = form;
    for (auto& o : hide) need(o).setActive(false);
    for (auto& o : show) need(o).setActive(true);
    clock().setTimeScale(1.0f);
}

}  // namespace mc::game
