// The detection zone of the enemy with two guns: it stops its enemy, shows and starts both guns and
// turns it to the player, and the exit stops both streams of each gun but leaves the guns shown and
// the enemy facing the player.
#include <gtest/gtest.h>

#include "game/actors/NRange.h"
#include "game/actors/ZoneFixture.h"

namespace mc::test {
namespace {

class NRangeTest : public ZoneFixture {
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
