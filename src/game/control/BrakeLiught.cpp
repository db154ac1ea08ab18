/*
 * Two pointer handlers switch one object on and off; the behaviour keeps no pressed flag of its
 * own, so the object's active state is the whole state.
 */
#include "game/control/BrakeLiught.h"

namespace mc::game {

void BrakeLiught::describe(ClassBuilder<BrakeLiught>& c) {
    c.field("brakelight", &BrakeLiught::brakelight);
    c.method("pointerPressed", &BrakeLiught::pointerPressed).method("pointerReleased", &BrakeLiught::pointerReleased);
}

void BrakeLiught::pointerPressed() { need(brakelight).setActive(true); }

void BrakeLiught::pointerReleased() { need(brakelight).setActive(false); }

}  // namespace mc::game
