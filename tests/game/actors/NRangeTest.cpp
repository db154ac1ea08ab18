// The detection zones: EnemyRange walks its enemy while the player is inside; NRange stops its
// enemy, shows and starts both guns and turns it to the player, and the exit stops both streams of
// each gun but leaves the guns shown and the enemy facing the player.
#include <gtest/gtest.h>

#include "game/actors/AgentTraffic.h"
#include "game/actors/EnemyRange.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/HealthFixture.h"
#include "game/actors/NRange.h"
#include "game/frontend/LookAtt.h"

namespace mc::test {
namespace {

class ZoneTest : public HealthFixture {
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
        auto& box = z.add<BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(6.0f);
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

TEST_F(ZoneTest, EnemyRangeWalksTheEnemyOnlyWhileThePlayerIsInside) {
    Object& e = enemy();
    Object& z = zone();
    z.add<game::EnemyRange>().Enemy = e.get<ClipPlayer>();
    z.setActive(true);
    player(Vec3(20.0f, 0.0f, 0.0f));
    frames(1, kQuarter);
    EXPECT_FALSE(part<game::AgentTraffic>(e).enabled());
    movePlayer(Vec3(0.0f));
    EXPECT_TRUE(part<game::AgentTraffic>(e).enabled());
    EXPECT_EQ(clips().current(), "run");
    movePlayer(Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(part<game::AgentTraffic>(e).enabled());
    EXPECT_EQ(clips().current(), "idle");
}

TEST_F(ZoneTest, EnemyRangeIgnoresOtherTags) {
    Object& e = enemy();
    Object& z = zone();
    z.add<game::EnemyRange>().Enemy = e.get<ClipPlayer>();
    z.setActive(true);
    frames(1);
    for (const char* tag : {"player", "Fire", "EnemyBullet"}) hit(z, tag);
    EXPECT_FALSE(part<game::AgentTraffic>(e).enabled());
    EXPECT_EQ(clips().current(), "");
}

class NRangeTest : public ZoneTest {
protected:
    /// The zone with its enemy and two guns; the first gun runs a repeating call of its own.
    game::NRange& range() {
        Object& e = enemy();
        part<game::AgentTraffic>(e).setEnabled(true);
        Object& z = zone();
        auto& r = z.add<game::NRange>();
        r.Enemy = e.get<ClipPlayer>();
        for (const char* name : {"Gun0", "Gun1"}) {
            Object& g = make(name, Vec3(40.0f, 1.0f, 0.0f));
            g.add<game::EnemyShoot1>();
            r.fire.push_back(&g);
        }
        z.setActive(true);
        player(Vec3(20.0f, 0.0f, 0.0f));
        frames(1, kQuarter);
        return r;
    }
};

TEST_F(NRangeTest, TheGunsAreHiddenUntilThePlayerComesNear) {
    range();
    EXPECT_FALSE(active("Gun0"));
    EXPECT_FALSE(active("Gun1"));
    EXPECT_TRUE(part<game::AgentTraffic>(at("Enemy")).enabled());
}

TEST_F(NRangeTest, EnteringStopsTheEnemyShowsAndStartsBothGunsAndFacesThePlayer) {
    range();
    movePlayer(Vec3(0.0f));
    EXPECT_TRUE(active("Gun0"));
    EXPECT_TRUE(active("Gun1"));
    EXPECT_FALSE(part<game::AgentTraffic>(at("Enemy")).enabled());
    EXPECT_EQ(clips().current(), "idle");
    EXPECT_TRUE(shooter("Gun0").isRepeating("Fire"));
    EXPECT_TRUE(shooter("Gun1").isRepeating("Fire"));
    EXPECT_TRUE(part<game::LookAtt>(at("Enemy")).enabled());
}

TEST_F(NRangeTest, LeavingStopsBothStreamsOfEachGunButLeavesThemShownAndTheEnemyFacingThePlayer) {
    range();
    movePlayer(Vec3(0.0f));
    // A gun whose own start began a stream of its own fires two until the exit.
    shooter("Gun0").repeat("Fire", 0.3f, 0.3f);
    movePlayer(Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(shooter("Gun0").isRepeating("Fire"));
    EXPECT_FALSE(shooter("Gun1").isRepeating("Fire"));
    EXPECT_TRUE(active("Gun0"));
    EXPECT_TRUE(active("Gun1"));
    EXPECT_TRUE(part<game::LookAtt>(at("Enemy")).enabled());
    EXPECT_TRUE(part<game::AgentTraffic>(at("Enemy")).enabled());
    EXPECT_EQ(clips().current(), "run");
}

TEST_F(NRangeTest, TutleTurnsTheLookAtOffAfterOneSecond) {
    game::NRange& r = range();
    movePlayer(Vec3(0.0f));
    r.startSequence("tutle");
    r.startSequence("tutle");
    gameSeconds(0.75, kQuarter);
    EXPECT_TRUE(part<game::LookAtt>(at("Enemy")).enabled());
    frames(1, kQuarter);
    EXPECT_FALSE(part<game::LookAtt>(at("Enemy")).enabled());
}

}  // namespace
}  // namespace mc::test
