// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/control/BrakeLiught.h"
#include "game/control/Floordetect.h"
#include "game/control/PantharScript.h"
#include "game/control/PlayerJoyStick.h"
#include "game/control/PlayerJoyStickMouse1.h"
#include "game/control/PlayerJoyStickMousefly.h"
#include "game/control/PlayerJoyStickfly.h"
#include "game/control/RobotContro.h"
#include "game/control/Shark.h"
#include "game/control/joystick.h"
#include "game/control/joystickmouse.h"
#include "platform/core/Reflection.h"

namespace mc::game {

// Has to run before a lookup by these names can succeed.
void registerControl() {
    // Bound by reference, so the entries go into the shared registry and not into a local copy.
    auto& r = TypeRegistry::global();
    // Each string repeats its class name letter for letter, unusual spellings included. It is
    // separate from the C++ name, so renaming a class leaves the registered name as it was.
    r.add<joystick>("joystick");
    r.add<joystickmouse>("joystickmouse");
    r.add<PlayerJoyStickMouse1>("PlayerJoyStickMouse1");
    r.add<PlayerJoyStickMousefly>("PlayerJoyStickMousefly");
    r.add<PlayerJoyStick>("PlayerJoyStick");
    r.add<PlayerJoyStickfly>("PlayerJoyStickfly");
    r.add<RobotContro>("RobotContro");
    r.add<Shark>("Shark");
    r.add<PantharScript>("PantharScript");
    r.add<BrakeLiught>("BrakeLiught");
    r.add<Floordetect>("Floordetect");
}

}  // namespace mc::game
