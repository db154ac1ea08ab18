// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/weapons/TankShooting.h"
#include "game/weapons/GrableScript.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerWeapons() {
    auto& r = TypeRegistry::global();
    r.add<TankShooting>("TankShooting");
    r.add<GrableScript>("GrableScript");
}

}  // namespace mc::game
