#include "game/frontend/unlocksystem.h"

namespace mc::game {

void unlocksystem::describe(ClassBuilder<unlocksystem>& c) {
    c.field("ButtonSoundd", &unlocksystem::ButtonSoundd).field("level", &unlocksystem::level);
    c.method("BtnSound", &unlocksystem::BtnSound);
}

void unlocksystem::onStart() {
    // Entry 0 is the first level, open from the start.
    for (std::size_t i = 1; i < level.size(); ++i) need(level[i].locks).setActive(false);
}

void unlocksystem::BtnSound() { need(ButtonSoundd).setActive(true); }

}  // namespace mc::game
