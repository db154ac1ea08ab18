// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/actors/EnemyShoot.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerActors() {
    auto& r = TypeRegistry::global();
    r.add<BasicAI2>("BasicAI2");
    r.add<EnemyPuch>("EnemyPuch");
    r.add<EnmyLife>("EnmyLife");
    r.add<EnemyShoot>("EnemyShoot");
}

}  // namespace mc::game
