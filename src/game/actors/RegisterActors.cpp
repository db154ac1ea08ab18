// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/actors/AgentTraffic.h"
#include "game/actors/ArmyEnmylife.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/BotNormalShooting.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnemyRange.h"
#include "game/actors/EnmyLife.h"
#include "game/actors/EnemyShoot.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/MoveOn.h"
#include "game/actors/NRange.h"
#include "game/actors/NewShoot.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/PathTraffic.h"
#include "game/actors/People.h"
#include "game/actors/People2.h"
#include "game/actors/PlayerHealth.h"
#include "game/actors/PlayerHealth1.h"
#include "game/actors/ShootON.h"
#include "game/actors/Timer.h"
#include "game/actors/Tr.h"
#include "platform/core/Reflection.h"

namespace mc::game {

// The template argument picks the class and the string is the name it is filed under. The compiler
// does not compare the two, so renaming a class leaves its string as it was.
void registerActors() {
    // Held by reference, because a copy would take the entries and be lost when the function
    // returns.
    auto& r = TypeRegistry::global();
    r.add<BasicAI2>("BasicAI2");
    r.add<EnemyPuch>("EnemyPuch");
    r.add<EnmyLife>("EnmyLife");
    r.add<EnemyShoot>("EnemyShoot");
    r.add<EnemyShoot1>("EnemyShoot1");
    r.add<PathTraffic>("PathTraffic");
    r.add<AgentTraffic>("AgentTraffic");
    r.add<BotNormalShooting>("BotNormalShooting");
    r.add<NewShoot>("NewShoot");
    r.add<NewShoot1>("NewShoot1");
    r.add<ShootON>("ShootON");
    r.add<People>("People");
    // People2 switches the People and NewShoot1 on its own object, so it depends on both of those
    // types as well.
    r.add<People2>("People2");
    r.add<Tr>("Tr");
    r.add<MoveOn>("MoveOn");
    r.add<ArmyEnmylife>("ArmyEnmylife");
    r.add<EnemyRange>("EnemyRange");
    r.add<NRange>("NRange");
    // The robot's and the car's health use several of the same field names, so the type name tells
    // them apart.
    r.add<PlayerHealth>("PlayerHealth");
    r.add<PlayerHealth1>("PlayerHealth1");
    r.add<Timer>("Timer");
}

}  // namespace mc::game
