// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/director/Genral.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerDirector() {
    auto& r = TypeRegistry::global();
    r.add<Genral>("Genral");
}

}  // namespace mc::game
