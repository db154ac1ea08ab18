// The aiming shooter: aims and fires only while the player is strictly closer than its range,
// its first shot 2 s after its start, and the watch and approach bands of its walk.
#include <gtest/gtest.h>

#include "game/actors/ActorsFixture.h"
#include "game/actors/BotNormalShooting.h"

namespace mc::test {
namespace {

class BotNormalShootingTest : public ActorsFixture {
protected:
    /// A shooter at the origin facing +z whose player and target stand at `player`.
    game::BotNormalShooting& shooter(Vec3 player) {
        Object& o = staged("Bot");
        Object& holder = make("Holder", Vec3(0.0f, 1.0f, 0.5f), &o);
        holder.setActive(false);
        Object& shot = make("Shot", Vec3(0.0f, 1.0f, 0.5f), &holder);
        shot.add<RigidBody>().useGravity = false;
        shot.get<RigidBody>()->mass = 0.1f;
        auto& b = o.add<game::BotNormalShooting>();
        target = &make("Player", player);
        b.player = target;
        b.Targetplayer = target;
        b.myTransform = &o;
        b.projectile = &shot;
        b.bulletImpulse = 1.0f;
        b.range = 20.0f;
        return b;
    }
    /// Shots in flight: copies of the shot at the scene's roots.
    int shots() {
        int n = 0;
        for (Object* r : world().roots()) n += r->name() == "Shot" && !r->destroyPending();
        return n;
    }
    Object* target = nullptr;
};

TEST_F(BotNormalShootingTest, AtExactlyItsRangeItNeitherAimsNorFiresAndJustInsideItDoes) {
    // Off to the side at exactly 20 units: beyond the watch band too, so nothing turns it.
    auto& b = shooter(Vec3(20.0f, 0.0f, 0.0f));
    b.object().setActive(true);
    frames(1);
    gameSeconds(4.0);
    EXPECT_EQ(shots(), 0);
    EXPECT_LT(degreesBetween(b.object().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)), 1e-3f);

    target->setPosition(Vec3(19.99f, 0.0f, 0.0f));
    frames(1);
    EXPECT_NEAR(b.object().forward().x, 1.0f, 1e-4f);  // looks straight at the player
    gameSeconds(2.1);  // the period lies between 1 and 2 s
    EXPECT_GE(shots(), 1);
}

TEST_F(BotNormalShootingTest, TheFirstShotComesTwoSecondsAfterTheStartAndFliesAlongTheAim) {
    auto& b = shooter(Vec3(0.0f, 1.0f, 15.0f));
    b.object().setActive(true);
    frames(1);
    gameSeconds(1.95);
    EXPECT_EQ(shots(), 0);
    gameSeconds(0.1);
    ASSERT_EQ(shots(), 1);
    Object* shot = nullptr;
    for (Object* r : world().roots())
        if (r->name() == "Shot") shot = r;
    // 1 N·s on 0.1 kg: 10 units a second along the shooter's forward axis.
    EXPECT_NEAR(glm::length(shot->get<RigidBody>()->velocity()), 10.0f, 1e-3f);
    EXPECT_GT(shot->get<RigidBody>()->velocity().z, 9.9f);
    gameSeconds(2.0);  // each shot is removed 2 s after it was fired
    EXPECT_EQ(std::count_if(world().roots().begin(), world().roots().end(),
                            [shot](Object* r) { return r == shot; }),
              0);
}

TEST_F(BotNormalShootingTest, ItWalksOnlyBetweenTheStopDistanceAndTheLowerEdgeOfTheWatchBand) {
    struct Case {
        float distance;
        bool walks;
    };
    for (const Case c : {Case{12.0f, false}, Case{10.0f, false}, Case{9.0f, true}, Case{3.5f, true}, Case{3.0f, false},
                         Case{1.0f, false}}) {
        auto& b = shooter(Vec3(0.0f, 0.0f, c.distance));
        b.object().setActive(true);
        frames(1);
        const Vec3 before = b.object().position();
        frames(6);
        const float walked = glm::distance(b.object().position(), before);
        if (c.walks)
            EXPECT_NEAR(walked, 6.0f * 3.0f / 60.0f, 1e-3f) << "at " << c.distance;
        else
            EXPECT_EQ(walked, 0.0f) << "at " << c.distance;
        world().destroy(b.object());
        world().destroy(*target);
        frames(1);
    }
}

}  // namespace
}  // namespace mc::test
