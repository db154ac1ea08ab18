// The detection zone of the idle enemy: it walks its path only while the player is inside.
#include <gtest/gtest.h>

#include "game/actors/EnemyRange.h"
#include "game/actors/ZoneFixture.h"

namespace mc::test {
namespace {

using EnemyRangeTest = ZoneFixture;

// Moves a player into and out of a zone and reads the effect on the enemy: entering enables its
// AgentTraffic and plays run, leaving disables it and plays idle. The zone gets the enemy's
// ClipPlayer before it is activated, so it is wired when its first frame runs.
TEST_F(EnemyRangeTest, EnemyRangeWalksTheEnemyOnlyWhileThePlayerIsInside) {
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

TEST_F(EnemyRangeTest, EnemyRangeIgnoresOtherTags) {
    Object& e = enemy();
    Object& z = zone();
    z.add<game::EnemyRange>().Enemy = e.get<ClipPlayer>();
    z.setActive(true);
    frames(1);
    for (const char* tag : {"player", "Fire", "EnemyBullet"}) hit(z, tag);
    EXPECT_FALSE(part<game::AgentTraffic>(e).enabled());
    // No clip has been started at all; a contact taken for the player's would have left run or
    // idle here.
    EXPECT_EQ(clips().current(), "");
}

}  // namespace
}  // namespace mc::test
