// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/control/joystick.h"
#include "game/control/joystickmouse.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerControl() {
    auto& r = TypeRegistry::global();
    r.add<joystick>("joystick");
    r.add<joystickmouse>("joystickmouse");
}

}  // namespace mc::game
