/*
 * Copies Target's world position in each update, with no offset or smoothing.
 */
#include "game/frontend/Folz.h"

namespace mc::game {

void Folz::describe(ClassBuilder<Folz>& c) { c.field("Target", &Folz::Target); }

void Folz::onUpdate() { object().setPosition(need(Target).position()); }

}  // namespace mc::game
