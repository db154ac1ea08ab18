// The enemy with two guns: the marker that follows it, the death actions once, the count in the
// very frame its bar empties, and the removal 3 s later.
#include <gtest/gtest.h>

#include "game/actors/AgentTraffic.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/HealthFixture.h"
#include "game/director/Genral.h"

namespace mc::test {
namespace {

using game::EnemyPuch;

// Checks how an enemy with two guns dies as its bar runs down. The fixture wires the bar, marker,
// zone object and guns while the body is still inactive, then activates it and runs one frame, so
// each test receives an enemy that has already started. Tests then send tagged shots through hit()
// or set the fill directly, and read the guns, the scene and the static counter. That counter
// outlives the enemy, so it can still be read after the removal.
class EnemyPuchTest : public HealthFixture {
protected:
    /// An enemy at `p` with a full bar, its marker, its zone object and two firing guns.
    EnemyPuch& enemy(Vec3 p = Vec3(0.0f), float perHit = 0.3f) {
        Object& body = enemyBody("Enemy", p);
        body.add<game::AgentTraffic>();
        auto& e = body.add<EnemyPuch>();
        e.Enemyhealth = perHit;
        e.EnemyHealth = &bar("Bar");
        // Far from the body, so finding the marker at the enemy's position later proves that it
        // was moved there.
        e.Cube = &make("Cube", Vec3(50.0f));
        e.Nrange = &make("Zone");
        e.fire = {&gun("Gun0"), &gun("Gun1")};
        body.setActive(true);
        frames(1, kQuarter);
        return e;
    }
    Object& gun(const std::string& name) {
        Object& g = make(name);
        g.add<game::EnemyShoot1>().repeat("Fire", 0.3f, 0.3f);
        return g;
    }
    bool firing(const std::string& gunName) { return part<game::EnemyShoot1>(at(gunName)).isRepeating("Fire"); }
};

TEST_F(EnemyPuchTest, EveryEnemyPuchResetsTheCountAtItsStart) {
    // A leftover count, set before the enemy exists, so the 0 below must come from the enemy's own
    // start.
    EnemyPuch::counter = 4;
    enemy();
    EXPECT_EQ(EnemyPuch::counter, 0);
}

TEST_F(EnemyPuchTest, CountsInTheFrameItsBarEmptiesAndRunsItsDeathOnce) {
    EnemyPuch& e = enemy(Vec3(0.0f), 0.7f);
    const Ref<Object> self(&e.object());
    hit(e.object(), "Fire");
    EXPECT_EQ(EnemyPuch::counter, 0);
    EXPECT_TRUE(firing("Gun0"));
    hit(e.object(), "Fire");  // 0.3 left, 0.7 taken: exactly 0
    EXPECT_EQ(need(e.EnemyHealth).fillAmount(), 0.0f);
    EXPECT_EQ(EnemyPuch::counter, 1);
    EXPECT_EQ(game::Genral::Enemycounter, 1);
    EXPECT_FALSE(firing("Gun0"));
    EXPECT_FALSE(firing("Gun1"));
    EXPECT_FALSE(part<game::AgentTraffic>(e.object()).enabled());
    EXPECT_TRUE(part<ClipPlayer>(e.object()).isPlaying("death"));
    frames(1, kQuarter);
    EXPECT_EQ(find("Cube"), nullptr);
    EXPECT_EQ(find("Zone"), nullptr);
    hit(e.object(), "Cool");
    // The frame after the death and the late hit have used 0.25 s each, so this reaches 2.5 s and
    // the next second 3.5 s, on either side of the 3 s removal.
    gameSeconds(2.0, kQuarter);
    EXPECT_EQ(EnemyPuch::counter, 1);
    EXPECT_EQ(game::Genral::Enemycounter, 1);
    EXPECT_TRUE(self);
    gameSeconds(1.0, kQuarter);
    EXPECT_FALSE(self) << "removed 3 s after death";
    EXPECT_EQ(EnemyPuch::counter, 1);
}

TEST_F(EnemyPuchTest, TheMarkerFollowsOnlyWhileTheFillIsAtLeastATenth) {
    EnemyPuch& e = enemy(Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(at("Cube").position(), Vec3(1.0f, 0.0f, 2.0f));
    e.EnemyHealth->setFillAmount(0.1f);
    e.object().setPosition(Vec3(3.0f, 0.0f, 2.0f));
    frames(1);
    EXPECT_EQ(at("Cube").position(), Vec3(3.0f, 0.0f, 2.0f)) << "0.1 still follows";
    e.EnemyHealth->setFillAmount(0.09f);
    e.object().setPosition(Vec3(5.0f, 0.0f, 2.0f));
    frames(1);
    EXPECT_EQ(at("Cube").position(), Vec3(3.0f, 0.0f, 2.0f));
    EXPECT_EQ(EnemyPuch::counter, 0);
}

TEST_F(EnemyPuchTest, AMissingGunHoldsTheDeathUntilItIsThere) {
    EnemyPuch& e = enemy();
    Ref<Object> second = e.fire[1];
    e.fire[1] = nullptr;
    // One Cool hit empties the full bar although Enemyhealth is 0.3. The death stops Gun0, halts
    // at the empty slot before it counts, and completes in a later frame once the slot is filled.
    hit(e.object(), "Cool");
    frames(3);
    EXPECT_EQ(EnemyPuch::counter, 0);
    EXPECT_FALSE(firing("Gun0"));
    EXPECT_TRUE(firing("Gun1"));
    EXPECT_TRUE(find("Cube")) << "the death stopped before the removals";
    e.fire[1] = second;
    frames(1);
    EXPECT_EQ(EnemyPuch::counter, 1);
    EXPECT_FALSE(firing("Gun1"));
}

}  // namespace
}  // namespace mc::test
