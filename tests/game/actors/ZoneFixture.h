#pragma once
// The detection zones' small scene: an enemy body far from the zone with its path follower and
// look-at, a trigger zone at the origin, and the player's body moved in and out of it.
#include <string>

#include "game/actors/AgentTraffic.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/HealthFixture.h"
#include "game/frontend/LookAtt.h"

namespace mc::test {

class ZoneFixture : public HealthFixture {
protected:
    /// The enemy body, far from the zone so that it never touches it, with its path follower and look-at.
    Object& enemy() {
        Object& e = enemyBody("Enemy", Vec3(40.0f, 0.0f, 0.0f));
        e.add<game::AgentTraffic>().setEnabled(false);
        e.add<game::LookAtt>().setEnabled(false);
        e.setActive(true);
        return e;
    }
    /// A trigger zone of edge 6 at the origin.
    Object& zone() {
        Object& z = staged("Zone");
        triggerBox(z).size = Vec3(6.0f);
        return z;
    }
    /// The player's body: a "Player" trigger on a weightless rigid body at `p`.
    Object& player(Vec3 p) { return shot("Player", p, "Player"); }
    /// Moves the player and runs the physics steps that see it.
    void movePlayer(Vec3 p) {
        at("Player").setPosition(p);
        frames(1, kQuarter);
    }
    game::EnemyShoot1& shooter(const std::string& gun) { return part<game::EnemyShoot1>(at(gun)); }
    ClipPlayer& clips() { return part<ClipPlayer>(at("Enemy")); }
};

}  // namespace mc::test
