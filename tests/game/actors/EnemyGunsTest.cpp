// The enemy guns: one bullet at the muzzle pushed for one physics step and handed to the one
// container, the zone flag every EnemyShoot obeys, the shared flags of NewShoot and NewShoot1 (the
// last to run wins), a dying BasicAI2 holding NewShoot's fire, EnemyShoot1's streams and flash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/ActorsFixture.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyShoot.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/NewShoot.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/ShootON.h"

namespace mc::test {
namespace {

class EnemyGunsTest : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        container();
        bulletTemplate();
    }
    /// A gun of class `G` at `p` with its muzzle and flash, started in the next frame.
    template <class G>
    G& gun(const std::string& name, Vec3 p, float force = 10.0f) {
        Object& o = staged(name, p);
        Object& muzzle = make("Muzzle", p + Vec3(0.0f, 1.0f, 0.5f), &o);
        Object& flash = make("Flash", Vec3(0.0f), &muzzle);
        flash.setActive(false);
        auto& g = o.add<G>();
        g.prefabBullet = &bulletTemplate();
        g.shootForce = force;
        g.shootPosition = &muzzle;
        g.ExplotionPostion = &flash;
        return g;
    }
    static bool flashShown(game::EnemyGun& g) { return g.ExplotionPostion->activeSelf(); }
};

TEST_F(EnemyGunsTest, ABulletLeavesTheMuzzleAlongItsForwardAxisPushedForOneStepAndJoinsTheContainer) {
    auto& g = gun<game::EnemyShoot>("Gun", Vec3(2.0f, 0.0f, 3.0f), 5.0f);
    g.shootPosition->setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // forward is +x
    g.object().setActive(true);
    frames(1);
    g.Fire();
    ASSERT_EQ(bullets(), 1u);
    Object& b = *container().children()[0];
    EXPECT_EQ(b.tag(), game::tags::EnemyBullet);
    EXPECT_NEAR(glm::distance(b.position(), g.shootPosition->position()), 0.0f, 1e-5f);
    EXPECT_LT(degreesBetween(b.rotation(), g.shootPosition->rotation()), 0.01f);
    gameSeconds(0.5);
    // 5 N for one 0.02 s step on 0.1 kg: 1 unit a second along +x, and nothing after that step.
    const Vec3 v = b.get<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 1.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    EXPECT_FALSE(flashShown(g));  // `Fire` begins by hiding the flash
}

TEST_F(EnemyGunsTest, EveryEnemyShootFiresOnceASecondWhileAnyZoneHoldsThePlayerAndLeavingAnyZoneSilencesAll) {
    auto& near = gun<game::EnemyShoot>("Near", Vec3(0.0f));
    auto& far = gun<game::EnemyShoot>("Far", Vec3(500.0f, 0.0f, 0.0f));
    near.object().setActive(true);
    far.object().setActive(true);
    Object& zoneA = staged("ZoneA");
    auto& a = zoneA.add<game::ShootON>();
    Object& zoneB = staged("ZoneB");
    auto& b = zoneB.add<game::ShootON>();
    zoneA.setActive(true);
    zoneB.setActive(true);
    frames(1);
    a.onTriggerBegin(toucher("player"));  // a tag differing in case does nothing
    gameSeconds(2.0);
    EXPECT_EQ(bullets(), 0u);

    a.onTriggerBegin(toucher(std::string(game::tags::Player)));
    frames(1);
    EXPECT_TRUE(flashShown(near));
    EXPECT_TRUE(flashShown(far));
    gameSeconds(1.0);
    EXPECT_EQ(bullets(), 2u);  // the far gun fires too
    gameSeconds(2.1);
    // A shot every second and a frame: the third of each gun comes 3 s and three frames in.
    EXPECT_EQ(bullets(), 6u);

    b.onTriggerEnd(toucher(std::string(game::tags::Player)));  // another zone's exit
    EXPECT_FALSE(game::EnemyShoot::chalao);
    gameSeconds(1.1);  // the shot already waiting still goes off
    EXPECT_EQ(bullets(), 8u);
    gameSeconds(3.0);
    EXPECT_EQ(bullets(), 8u);
}

TEST_F(EnemyGunsTest, AStoppedClockHoldsTheZoneGunsAndTheyResumeWithIt) {
    auto& g = gun<game::EnemyShoot>("Gun", Vec3(0.0f));
    g.object().setActive(true);
    game::EnemyShoot::chalao = true;
    frames(1);
    world().clock().setTimeScale(0.0f);
    frames(600);
    EXPECT_EQ(bullets(), 0u);
    EXPECT_TRUE(flashShown(g));
    world().clock().setTimeScale(1.0f);
    gameSeconds(1.0);
    EXPECT_EQ(bullets(), 1u);
}

TEST_F(EnemyGunsTest, EachNewShootFiresByTheFlagOfTheOneThatRanBeforeIt) {
    // The flag is written by every NewShoot and read by the next one to run (the first of a frame
    // reads the last of the frame before), so a near gun after a far one stays silent and a far
    // gun after a near one fires.
    const auto targets = formBodies(Vec3(0.0f), Vec3(0.0f), Vec3(0.0f));
    struct Case {
        std::vector<bool> near;      // in the order they run
        std::vector<int> shots;      // each one's bullets after a second
    };
    const Case cases[] = {
        {{true, false}, {0, 3}},
        {{false, true}, {3, 0}},
        {{true, true}, {3, 3}},
        {{false, false}, {0, 0}},
        {{true, true, false}, {0, 3, 3}},
    };
    for (const Case& c : cases) {
        for (Object* o : container().children()) world().destroy(*o);
        game::NewShoot::chalao = false;
        std::vector<game::NewShoot*> guns;
        for (std::size_t i = 0; i < c.near.size(); ++i) {
            // Behaviours run in the order they were made; a gun's bullets keep its x.
            const float x = 10.0f * static_cast<float>(i);
            auto& g = gun<game::NewShoot>("Gun" + std::to_string(i), Vec3(x, 0.0f, c.near[i] ? 10.0f : 200.0f));
            g.target = targets;
            guns.push_back(&g);
        }
        for (auto* g : guns) g->object().setActive(true);
        frames(1);
        gameSeconds(1.0);
        for (std::size_t i = 0; i < guns.size(); ++i) {
            int n = 0;
            for (Object* b : container().children()) n += std::abs(b->position().x - 10.0f * static_cast<float>(i)) < 0.5f;
            EXPECT_EQ(n, c.shots[i]) << "gun " << i << " of " << guns.size() << " (case starting " << c.near[0] << ")";
        }
        for (auto* g : guns) world().destroy(g->object());
        frames(1);
    }
}

TEST_F(EnemyGunsTest, NewShootHoldsFireWhileABasicAI2EnemyIsDyingAndFollowsTheFormAtOnce) {
    auto& g = gun<game::NewShoot>("Gun", Vec3(0.0f));
    g.target = formBodies(Vec3(0.0f, 0.0f, 10.0f), Vec3(0.0f, 0.0f, 100.0f), Vec3(0.0f, 0.0f, 20.0f));
    game::BasicAI2::deathbool = true;
    g.object().setActive(true);
    frames(1);
    EXPECT_FALSE(game::BasicAI2::deathbool);  // cleared at its start
    gameSeconds(1.0);
    EXPECT_EQ(bullets(), 3u);

    game::BasicAI2::deathbool = true;
    gameSeconds(0.35);  // the shot already waiting goes off, then nothing
    const std::size_t held = bullets();
    gameSeconds(2.0);
    EXPECT_EQ(bullets(), held);
    game::BasicAI2::deathbool = false;
    gameSeconds(1.0);
    EXPECT_EQ(bullets(), held + 3u);

    form(game::forms::Robot);  // the robot stands 100 units away
    frames(1);
    EXPECT_EQ(g.Targetplayer.get(), g.target[1].get());
    EXPECT_FALSE(game::NewShoot::chalao);
}

TEST_F(EnemyGunsTest, NewShoot1PlaysIdleFarAwayAndShootsWithin30Units) {
    auto& g = gun<game::NewShoot1>("Civilian", Vec3(0.0f));
    ClipPlayer& clips = clipPlayer(g.object());
    g.target = formBodies(Vec3(0.0f, 0.0f, 30.5f), Vec3(0.0f), Vec3(0.0f));
    g.object().setActive(true);
    frames(1);
    gameSeconds(2.0);
    EXPECT_EQ(clips.current(), game::clips::idle);
    EXPECT_EQ(bullets(), 0u);

    g.target[0]->setPosition(Vec3(0.0f, 0.0f, 30.0f));  // exactly 30 counts
    frames(1);
    EXPECT_EQ(clips.current(), game::clips::shoott);
    gameSeconds(2.0);
    EXPECT_EQ(bullets(), 3u);  // 0.5 s and a frame apart
}

TEST_F(EnemyGunsTest, EnemyShoot1FiresEvery03sWithATenthOfFlashAndTheZoneStreamDoublesIt) {
    auto& g = gun<game::EnemyShoot1>("Gun", Vec3(0.0f));
    g.object().setActive(true);
    frames(1);
    gameSeconds(0.3);
    EXPECT_EQ(bullets(), 1u);
    EXPECT_TRUE(flashShown(g));
    gameSeconds(0.1);
    EXPECT_FALSE(flashShown(g));
    gameSeconds(0.8);
    EXPECT_EQ(bullets(), 4u);

    g.repeat("Fire", 0.3f, 0.3f);  // what a detection zone adds
    gameSeconds(1.2);
    EXPECT_EQ(bullets(), 12u);
    g.cancelRepeating("Fire");  // the zone's exit cancels both streams
    gameSeconds(2.0);
    EXPECT_EQ(bullets(), 12u);
}

}  // namespace
}  // namespace mc::test
