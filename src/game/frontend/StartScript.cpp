/*
 * Sets the time scale to 1, then switches the listed objects off in order; an empty list leaves
 * only the clock change.
 */
#include "game/frontend/StartScript.h"

#include "platform/core/Clock.h"

namespace mc::game {

void StartScript::describe(ClassBuilder<StartScript>& c) { c.field("multipleitem", &StartScript::multipleitem); }

void StartScript::onStart() {
    clock().setTimeScale(1.0f);
    for (const auto& o : multipleitem) need(o).setActive(false);
}

}  // namespace mc::game
