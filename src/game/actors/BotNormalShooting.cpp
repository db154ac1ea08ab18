#include "game/actors/BotNormalShooting.h"

namespace mc::game {

void BotNormalShooting::describe(ClassBuilder<BotNormalShooting>& c) {
    c.field("player", &BotNormalShooting::player)
        .field("range", &BotNormalShooting::range)
        .field("bulletImpulse", &BotNormalShooting::bulletImpulse)
        .field("projectile", &BotNormalShooting::projectile)
        .field("myTransform", &BotNormalShooting::myTransform)
        .field("Targetplayer", &BotNormalShooting::Targetplayer)
        .field("Range1", &BotNormalShooting::Range1)
        .field("Range2", &BotNormalShooting::Range2)
        .field("Rotationsped", &BotNormalShooting::Rotationsped)
        .field("movespeed", &BotNormalShooting::movespeed);
}

}  // namespace mc::game
