/*
 * Reads the target's position anew each frame, so a moving target stays faced.
 */
#include "game/frontend/Lohh.h"

namespace mc::game {

void Lohh::describe(ClassBuilder<Lohh>& c) { c.field("target", &Lohh::target); }

void Lohh::onUpdate() { object().lookAt(need(target).position()); }

}  // namespace mc::game
