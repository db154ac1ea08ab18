// A level won by fighting: the enemies its kill-table row names, placed from their pieces, shot down
// by tagged hits, raise the counters that start the director's completion sequence.
#include <gtest/gtest.h>

#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/HealthFixture.h"
#include "game/frontend/MainmenuScript.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

class LevelWonByKillsTest : public HealthFixture {
protected:
    /// Build index 2 (one BasicAI2 and two EnemyPuch in its row) with `gunners` gunners placed.
    void level2(int gunners) {
        Json scene = ContentFolder::level();
        scene["objects"].push_back({{"piece", "enemy_basic"}, {"position", {0, 0, 12}}});
        for (int i = 0; i < gunners; ++i)
            scene["objects"].push_back(
                {{"piece", "enemy_gunner"}, {"name", "Gunner" + std::to_string(i)}, {"position", {-8 + 16 * i, 0, 30}}});
        content = std::make_unique<ContentFolder>(std::vector<std::string>{"boot", "menu", "2"},
                                                  std::map<std::string, Json>{{"2", scene}});
        startWorld(content->dir());
        load(2);
        startPlaying();
    }
    /// Shells into `body` until its bar is empty; returns how many it took.
    int shootDown(const std::string& body, const std::string& bar) {
        int n = 0;
        while (part<Image>(at(bar)).fillAmount() > 0.0f && n < 20) {
            hit(at(body), "Fire", kFrame);
            ++n;
        }
        return n;
    }
    void killGunner(int i) {
        const std::string g = "Gunner" + std::to_string(i);
        // 0.2 a shell: the fifth leaves 3e-8 in single precision, the sixth empties it.
        EXPECT_EQ(shootDown(g + "/Body", g + "/Body/HealthBar/Fill"), 6);
    }
    std::unique_ptr<ContentFolder> content;
};

TEST_F(LevelWonByKillsTest, ShootingDownTheRowsEnemiesCompletesTheLevel) {
    level2(2);
    EXPECT_EQ(shootDown("BasicEnemy", "BasicEnemy/HealthBar/Fill"), 4);
    killGunner(0);
    EXPECT_EQ(game::EnemyPuch::counter, 1);
    killGunner(1);
    EXPECT_EQ(game::EnemyPuch::counter, 2);
    frames(1);  // the director shows the count from its next frame
    EXPECT_EQ(text(level::EnemyCount), "2");
    EXPECT_EQ(game::BasicAI2::counter, 0) << "counted 3 s after its death";
    gameSeconds(3.0);
    EXPECT_EQ(game::BasicAI2::counter, 1);
    EXPECT_EQ(text(level::EnemyCount), "3");
    EXPECT_FALSE(active(level::PauseButton)) << "the completion sequence began";
    for (int i = 0; i < 400 && !active(level::completepanel); ++i) frames(1);
    EXPECT_TRUE(active(level::completepanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(store.getInt(game::keys::Level), 3);
}

TEST_F(LevelWonByKillsTest, OneEnemyShortOfTheRowNeverCompletes) {
    level2(2);
    shootDown("BasicEnemy", "BasicEnemy/HealthBar/Fill");
    killGunner(0);
    gameSeconds(10.0);
    EXPECT_EQ(game::BasicAI2::counter, 1);
    EXPECT_EQ(game::EnemyPuch::counter, 1);
    EXPECT_TRUE(active(level::PauseButton));
    EXPECT_FALSE(active(level::completepanel));
}

TEST_F(LevelWonByKillsTest, TheBarsHangOverTheEnemiesAndHideBehindTheCamera) {
    level2(1);
    game::MainmenuScript::MorvikINT = game::forms::Robot;
    frames(2);
    Object& bar = at("BasicEnemy/HealthBar");
    EXPECT_TRUE(part<Canvas>(bar).enabled()) << "the enemy stands in front of the robot";
    const ScreenRect r = world().ui().rectOf(at("BasicEnemy/HealthBar/Fill"));
    EXPECT_NEAR(r.x + r.w / 2, world().input().screenWidth() / 2.0f, 2.0f);
    // Behind the robot's camera it is not drawn.
    at("BasicEnemy").setPosition(Vec3(0.0f, 0.0f, -30.0f));
    frames(1);
    EXPECT_FALSE(part<Canvas>(bar).enabled());
}

}  // namespace
}  // namespace mc::test
