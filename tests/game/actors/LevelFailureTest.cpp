// The player's health as every level places it: the robot's and the car's bodies take enemy
// bullets, the death scene greys the form's cameras, and the failure panel's buttons leave the level.
#include <gtest/gtest.h>

#include "game/actors/HealthFixture.h"
#include "game/actors/PlayerHealth.h"
#include "game/actors/PlayerHealth1.h"
#include "game/actors/Timer.h"
#include "game/frontend/MainmenuScript.h"
#include "game/weapons/TankShooting.h"
#include "platform/scene/SceneManager.h"

namespace mc::test {
namespace {

const std::string kRobotBody = "Level/Controls/RobotControls/RobotBody";
const std::string kRobotBar = "Level/Controls/RobotControls/HealthCanvas/Health/Fill";
const std::string kCarBody = "Level/Controls/CarControls/CarBody";
const std::string kCarBar = "Level/Controls/CarControls/HealthCanvas/Health/Fill";
const std::string kFailpanel = "Level/Panels/Failpanel";
const std::string kCountdown = "Level/HUD/Countdown";

class LevelFailureTest : public HealthFixture {
protected:
    /// Level 2 playing in `form`, switched as a transformation would.
    void playAs(int form) {
        load(2);
        startPlaying();
        game::MainmenuScript::MorvikINT = form;
        frames(2);
    }
    float fill(const std::string& bar) { return part<Image>(at(bar)).fillAmount(); }
    /// Enemy bullets into `body` until its bar is empty (at most `limit`), `height` above its
    /// origin (the car's body rides on its wheels, clear of the street).
    int shootUntilEmpty(const std::string& body, const std::string& bar, int limit = 60, float height = 0.0f) {
        int n = 0;
        while (fill(bar) > 0.0f && n < limit) {
            shot("EnemyBullet", at(body).position() + kUp * height);
            frames(1, kFrame);
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(LevelFailureTest, EnemyBulletsEmptyTheRobotsBarAndItsDeathEndsInTheFailurePanel) {
    playAs(game::forms::Robot);
    EXPECT_EQ(fill(kRobotBar), 1.0f);
    hit(at(kRobotBody), "EnemyBullet", kFrame);
    frames(1);
    EXPECT_FLOAT_EQ(fill(kRobotBar), 0.95f);
    EXPECT_TRUE(active(kRobotBody + "/Sparks"));
    EXPECT_EQ(shootUntilEmpty(kRobotBody, kRobotBar), 19);
    EXPECT_EQ(world().clock().timeScale(), 0.3f);
    EXPECT_TRUE(part<Camera>(at("Level/Controls/RobotControls/RobotCameras/Cam0")).grayscale);
    EXPECT_FALSE(active(level::PauseButton));
    EXPECT_FALSE(active(level::RobotCanvas));
    for (int i = 0; i < 200 && !active(kFailpanel); ++i) frames(1);
    EXPECT_TRUE(active(kFailpanel));
    EXPECT_EQ(fill(kRobotBar), 1.0f) << "full behind the panel";
    EXPECT_TRUE(active("Level/Controls/RobotControls/HealthCanvas"));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(world().audio().paused());
}

TEST_F(LevelFailureTest, EnemyBulletsWreckTheCarAndTheFailurePanelFollowsFourSecondsLater) {
    playAs(game::forms::Car);
    EXPECT_FALSE(active(kCarBody + "/Wreck"));
    EXPECT_EQ(shootUntilEmpty(kCarBody, kCarBar, 60, 0.8f), 25);
    EXPECT_TRUE(active(kCarBody + "/Wreck"));
    EXPECT_TRUE(part<RigidBody>(at(kCarBody)).isKinematic);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    gameSeconds(3.9);
    EXPECT_FALSE(active(kFailpanel));
    frames(10);  // the clock stops with the panel
    EXPECT_TRUE(active(kFailpanel));
    EXPECT_FALSE(game::TankShooting::whengameover);
}

TEST_F(LevelFailureTest, TheFailurePanelRestartsTheLevelOrLeavesForTheMenu) {
    playAs(game::forms::Robot);
    shootUntilEmpty(kRobotBody, kRobotBar);
    for (int i = 0; i < 200 && !active(kFailpanel); ++i) frames(1);
    ASSERT_TRUE(active(kFailpanel));
    click(kFailpanel + "/Restart");
    frames(2);
    EXPECT_EQ(world().scenes().loadedIndex(), 2);
    EXPECT_FALSE(active(kFailpanel));
    EXPECT_FALSE(world().audio().paused());
    startPlaying();
    game::MainmenuScript::MorvikINT = game::forms::Robot;
    frames(2);
    shootUntilEmpty(kRobotBody, kRobotBar);
    for (int i = 0; i < 200 && !active(kFailpanel); ++i) frames(1);
    click(kFailpanel + "/Mainmenu");
    frames(2);
    EXPECT_EQ(world().scenes().loadedIndex(), 1);
}

TEST_F(LevelFailureTest, TheCountdownIsOffUnlessALevelShowsIt) {
    // The level piece as it stands (level 2 itself switches its countdown on).
    ContentFolder content({"boot", "menu", "2"});
    startWorld(content.dir());
    load(2);
    startPlaying();
    EXPECT_FALSE(active(kCountdown));
    // A level with a countdown shows it.
    part<game::Timer>(at(kCountdown)).timer = 3.0f;
    at(kCountdown).setActive(true);
    frames(1, kQuarter);
    EXPECT_EQ(text(kCountdown + "/Time"), "3");
    for (int i = 0; i < 11; ++i) frames(1, kQuarter);
    EXPECT_FALSE(active(kFailpanel));
    frames(1, kQuarter);
    EXPECT_TRUE(active(kFailpanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_FALSE(part<Text>(at(kCountdown + "/Time")).enabled());
}

}  // namespace
}  // namespace mc::test
