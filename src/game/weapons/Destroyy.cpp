#include "game/weapons/Destroyy.h"

#include "platform/world/World.h"

namespace mc::game {

namespace {
/// Time from a collision to the removal, seconds of game clock.
constexpr float kAfterCollision = 0.3f;
}  // namespace

void Destroyy::describe(ClassBuilder<Destroyy>& c) { c.field("timer", &Destroyy::timer); }

void Destroyy::onStart() { world().destroy(object(), timer); }

void Destroyy::onCollisionBegin(const Collision&) { world().destroy(object(), kAfterCollision); }

}  // namespace mc::game
