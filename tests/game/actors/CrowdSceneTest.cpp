// The crowd scene and its pieces: one bullet container, civilians with their companions switched
// as they start, guns whose bullets join the container and are removed, traffic on the path of
// the current form, and a civilian run over by a car.
#include <gtest/gtest.h>

#include <set>

#include "game/GameFixture.h"
#include "game/actors/AgentTraffic.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/People.h"
#include "game/actors/People2.h"
#include "game/frontend/LookAtt.h"
#include "platform/physics/RigidBody.h"

namespace mc::test {
namespace {

class CrowdSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        load("crowd");
        frames(1);
    }
};

TEST_F(CrowdSceneTest, OneBulletContainerAndCiviliansStartWalkingWithTheirGunAndLookSwitchedOff) {
    int containers = 0;
    for (Object* o : world().allObjects()) containers += o->name() == game::names::EnemyBullet;
    EXPECT_EQ(containers, 1);
    Object& c = at("Crowd/Walkers/Civilian0");
    EXPECT_TRUE(c.get<game::People>()->enabled());
    EXPECT_TRUE(c.get<game::People2>()->enabled());
    EXPECT_FALSE(c.get<game::LookAtt>()->enabled());
    EXPECT_FALSE(c.get<game::NewShoot1>()->enabled());
    ASSERT_NE(c.get<RigidBody>(), nullptr);
    EXPECT_FALSE(c.get<RigidBody>()->isKinematic);
}

TEST_F(CrowdSceneTest, EnemyBulletsJoinTheContainerTaggedForThePlayersHealthAndNeverPileUp) {
    std::size_t most = 0;
    std::set<unsigned long long> seen;
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        const auto& bullets = at("EnemyBullet").children();
        most = std::max(most, bullets.size());
        for (const Object* b : bullets) {
            ASSERT_EQ(b->tag(), game::tags::EnemyBullet) << b->path();
            seen.insert(b->id());
        }
    }
    // About 3.3 shots a second of the gunner and one of the turret, for 12 s; a bullet lives 3 s,
    // or less when it meets the robot (whose health this scene leaves untouched).
    EXPECT_GT(seen.size(), 30u);
    EXPECT_LT(most, 16u);
}

TEST_F(CrowdSceneTest, TheCarDrivesItsLoopAndRunsOverTheCivilianOnTheRoad) {
    Object& car = at("Crowd/Traffic/Car");
    EXPECT_EQ(car.tag(), game::tags::car);
    const Vec3 start = car.position();
    gameSeconds(1.0);
    EXPECT_GT(glm::distance(car.position(), start), 4.0f);
    // Civilian5's beat crosses the road: within one loop of the car it dies and is removed.
    gameSeconds(20.0);
    EXPECT_EQ(find("Crowd/Walkers/Civilian5"), nullptr);
    EXPECT_NE(find("Crowd/Walkers/Civilian0"), nullptr);
}

}  // namespace
}  // namespace mc::test
