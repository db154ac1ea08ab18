// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/LevelLoader.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerFrontend() {
    auto& r = TypeRegistry::global();
    r.add<MainmenuScript>("MainmenuScript");
    r.add<LevelLoader>("LevelLoader");
}

}  // namespace mc::game
