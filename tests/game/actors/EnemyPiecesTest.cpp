// The enemy pieces as the test scene "foes" places them: each kind wired to its own bar, guns,
// zone, path and number, and the robot shooting the standing enemy down with its launcher.
#include <gtest/gtest.h>

#include "game/actors/AgentTraffic.h"
#include "game/actors/ArmyEnmylife.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnemyRange.h"
#include "game/actors/EnmyLife.h"
#include "game/actors/HealthFixture.h"
#include "game/actors/NRange.h"
#include "platform/draw/FollowCanvas.h"

namespace mc::test {
namespace {

class EnemyPiecesTest : public HealthFixture {
protected:
    // The base fixture comes first, then the scene, then one frame so that the pieces have started
    // before a test looks at them. The hidden guns of the gunner depend on that frame.
    void SetUp() override {
        HealthFixture::SetUp();
        load("foes");
        frames(1);
    }
};

// References are compared by address with the objects found by path, so a piece wired to another
// enemy's bar or zone fails even if the two look alike.
TEST_F(EnemyPiecesTest, EachKindIsWiredToItsOwnParts) {
    auto& basic = part<game::BasicAI2>(at("BasicEnemy"));
    EXPECT_EQ(basic.EnemyHealth.get(), at("BasicEnemy/HealthBar/Fill").get<Image>());
    EXPECT_EQ(basic.cubee.get(), &at("BasicEnemy/Beacon"));
    EXPECT_TRUE(at("BasicEnemy/HealthBar").get<FollowCanvas>());

    auto& gunner = part<game::EnemyPuch>(at("Gunner/Body"));
    ASSERT_EQ(gunner.fire.size(), 2u);
    EXPECT_EQ(gunner.Nrange.get(), &at("Gunner/Zone"));
    EXPECT_EQ(gunner.Cube.get(), &at("Gunner/Marker"));
    auto& zone = part<game::NRange>(at("Gunner/Zone"));
    EXPECT_EQ(&need(zone.Enemy).object(), &at("Gunner/Body"));
    EXPECT_FALSE(active("Gunner/Body/GunL")) << "the zone hides the guns at its start";
    EXPECT_FALSE(active("Gunner/Body/GunR"));
    EXPECT_EQ(part<game::AgentTraffic>(at("Gunner/Body")).path.size(), 3u);

    auto& burner = part<game::EnmyLife>(at("Burner"));
    EXPECT_EQ(burner.EnemyRobot.get(), &at("Burner"));
    EXPECT_EQ(need(burner.Enmyhelth).text, "100");

    // All ten soldiers must hold this one image, so the squad shares a single life bar instead of
    // having one each.
    Image* squad = at("Army/HealthBar/Fill").get<Image>();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(part<game::ArmyEnmylife>(at("Army/Soldier" + std::to_string(i))).health.get(), squad) << i;

    EXPECT_EQ(&need(part<game::EnemyRange>(at("Walker/Zone")).Enemy).object(), &at("Walker/Body"));
    EXPECT_FALSE(part<game::AgentTraffic>(at("Walker/Body")).enabled()) << "it stands until the player comes near";
}

TEST_F(EnemyPiecesTest, TheLaunchersShellsPassTheZonesAndShootTheStandingEnemyDown) {
    const std::string fire = "Level/Controls/RobotControls/RobotCanvas/Weapons/Fire";
    // The launcher is fired through its on-screen button, held down until the loop ends. If the
    // press is not taken, the test stops here.
    ASSERT_TRUE(world().ui().pointerDown(at(fire)));
    // Runs until the bar is empty or 120 frames, about 2 s, have passed. The limit keeps a missed
    // target from looping for ever, and the check after it tells success from running out of time.
    for (int i = 0; i < 120 && part<Image>(at("BasicEnemy/HealthBar/Fill")).fillAmount() > 0.0f; ++i) frames(1);
    world().ui().pointerUp(at(fire));
    EXPECT_EQ(part<Image>(at("BasicEnemy/HealthBar/Fill")).fillAmount(), 0.0f);
    EXPECT_EQ(part<game::BasicAI2>(at("BasicEnemy")).state, game::BasicAI2::State::NONE);
}

}  // namespace
}  // namespace mc::test
