// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/weapons/Destroyy.h"
#include "game/weapons/GrableScript.h"
#include "game/weapons/Laser.h"
#include "game/weapons/MisselScript.h"
#include "game/weapons/ParticlDetec.h"
#include "game/weapons/RangeStart.h"
#include "game/weapons/ShellExplosion.h"
#include "game/weapons/Shoot.h"
#include "game/weapons/TankShooting.h"
#include "platform/core/Reflection.h"

namespace mc::game {

// Each string is the name a type is registered under, separate from the C++ class name, so
// renaming a class should leave its string alone. A new behaviour in this folder needs its own
// line here; `EnergyBar.h` needs none, as it holds only constants and free functions.
void registerWeapons() {
    auto& r = TypeRegistry::global();
    r.add<TankShooting>("TankShooting");
    r.add<Shoot>("Shoot");
    r.add<Laser>("Laser");
    r.add<MisselScript>("MisselScript");
    r.add<ShellExplosion>("ShellExplosion");
    r.add<ParticlDetec>("ParticlDetec");
    r.add<Destroyy>("Destroyy");
    r.add<GrableScript>("GrableScript");
    r.add<RangeStart>("RangeStart");
}

}  // namespace mc::game
