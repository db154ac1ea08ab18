// The robot's gun fires bullets: a gun shell that reaches a squad soldier in the arena brings it
// down and lowers the squad's shared bar by a tenth, where the launcher's fire leaves soldiers be.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/RigidBody.h"

namespace mc::test {
namespace {

// A soldier of the squad's front row, the one nearest the robot's start.
const std::string kSoldier = "Army/Soldier5";

class SquadGunTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        load("arena");
        frames(2);
    }
    // Sends a copy of `templatePath` from three units in front of the soldier into it.
    void shootAtSoldier(const std::string& templatePath) {
        const Vec3 target = at(kSoldier).position() + Vec3{0.0f, 1.0f, 0.0f};
        Object& shell = world().instantiate(at(templatePath), target - Vec3{0.0f, 0.0f, 3.0f},
                                            Quat{1.0f, 0.0f, 0.0f, 0.0f}, &at("Level/BulletsPrefabs"));
        shell.setActive(true);
        shell.get<RigidBody>()->setVelocity(Vec3{0.0f, 0.0f, 20.0f});
        frames(30);
    }
    float squadBar() { return at("Army/HealthBar/Fill").get<Image>()->fillAmount(); }
};

TEST_F(SquadGunTest, AGunShellBringsASoldierDownAndTheSharedBarLosesATenth) {
    ASSERT_EQ(at("Level/Templates/GunShell").tag(), game::tags::Bullet);
    const float before = squadBar();
    shootAtSoldier("Level/Templates/GunShell");
    EXPECT_EQ(find(kSoldier), nullptr);
    EXPECT_NEAR(squadBar(), before - 0.1f, 1e-5f);
}

TEST_F(SquadGunTest, TheLaunchersFireLeavesTheSoldierStanding) {
    const float before = squadBar();
    shootAtSoldier("Level/Templates/Shell");
    EXPECT_NE(find(kSoldier), nullptr);
    EXPECT_EQ(squadBar(), before);
}

}  // namespace
}  // namespace mc::test
