// The robot's health: enemy bullets, the sparks of a burst, and the slow grey death scene that ends
// once behind the failure panel with the bar full again.
#include <gtest/gtest.h>

#include "game/actors/HealthFixture.h"
#include "game/actors/PlayerHealth.h"
#include "game/weapons/TankShooting.h"

namespace mc::test {
namespace {

using game::PlayerHealth;

// Follows the robot's health from a full bar to the failure panel. robot() builds the body with
// its model, controls, sparks, panel and two cameras, activates it and runs one frame; the tests
// then feed it bullets, whose damage they choose through playerhealth. The death scene slows the
// game clock to 0.3, so a test that waits for its end has to convert between frames and game time.
// TankShooting::whengameover is static and stays set after the scene.
class PlayerHealthTest : public HealthFixture {
protected:
    PlayerHealth& robot(float perBullet = 0.25f) {
        Object& body = enemyBody("RobotBody", Vec3(0.0f), "Player");
        auto& h = body.add<PlayerHealth>();
        h.PlayrHealth = &bar("Bar", 0.3f);  // the start fills it
        h.playerhealth = perBullet;
        Object& model = make("Model", Vec3(0.0f), &body);
        model.add<ClipPlayer>().clips = {{"idle", 2.0f, true}, {"walk", 1.0f, true}, {"eat", 2.0f, true},
                                         {"death", 1.5f, false}};
        // Another clip plays before the hit, so finding "death" playing later shows a real change.
        model.get<ClipPlayer>()->play("walk");
        h.robot = &model;
        h.Controls = &make("Controls");
        h.Joystick = &make("Joystick");
        h.minimap = &make("Minimap");
        h.PAuseObj = &make("Pause");
        h.sparkparticle = &make("Sparks", Vec3(0.0f), &body);
        h.sparkparticle->setActive(false);
        h.Failpanel = &make("Failpanel");
        h.Failpanel->setActive(false);
        for (const char* name : {"Cam0", "Cam1"}) {
            Object& c = cameraObject(name);
            // Both cameras begin grey, so the start has to reach the whole list to bring the
            // picture back to colour.
            c.get<Camera>()->grayscale = true;
            h.cameras.push_back(&c);
        }
        body.setActive(true);
        frames(1);
        return h;
    }
    float fill(PlayerHealth& h) { return need(h.PlayrHealth).fillAmount(); }
    bool grey(const std::string& cam) { return part<Camera>(at(cam)).grayscale; }
    Ref<Object> bullet(PlayerHealth& h, float dt = kFrame) { return hit(h.object(), "EnemyBullet", dt); }
};

TEST_F(PlayerHealthTest, StartsFullWithThePictureInColour) {
    PlayerHealth& h = robot();
    EXPECT_EQ(fill(h), 1.0f);
    EXPECT_FALSE(grey("Cam0"));
    EXPECT_FALSE(grey("Cam1"));
}

TEST_F(PlayerHealthTest, OnlyEnemyBulletsHurtAndEachIsRemoved) {
    PlayerHealth& h = robot();
    // The tag must match exactly: "enemybullet" differs from "EnemyBullet" only by case and still
    // does no harm.
    for (const char* tag : {"Fire", "enemybullet", "Bullet"}) hit(h.object(), tag);
    EXPECT_EQ(fill(h), 1.0f);
    EXPECT_FALSE(active("RobotBody/Sparks"));
    const Ref<Object> b = bullet(h);
    frames(1);
    EXPECT_FALSE(b);
    EXPECT_FLOAT_EQ(fill(h), 0.75f);
    EXPECT_TRUE(active("RobotBody/Sparks"));
}

TEST_F(PlayerHealthTest, TheSparksOfABurstGoOutHalfASecondAfterItsFirstBullet) {
    // At 0.01 a bullet the bar stays near full, which keeps the death scene and its slowed clock
    // out of the timing below.
    PlayerHealth& h = robot(0.01f);
    bullet(h, kQuarter);
    const double first = world().clock().time();
    bullet(h, kQuarter);
    EXPECT_TRUE(active("RobotBody/Sparks"));
    while (world().clock().time() - first < 0.49) frames(1, kQuarter);
    // Half a second has passed since the first bullet but less since the second, so the second did
    // not prolong the sparks. The loop's bound of 0.49 leaves room for rounding in the summed
    // time.
    EXPECT_FALSE(active("RobotBody/Sparks"));
    // The next burst shows them again.
    bullet(h, kQuarter);
    EXPECT_TRUE(active("RobotBody/Sparks"));
}

TEST_F(PlayerHealthTest, ABulletLargerThanWhatIsLeftEmptiesTheBarAndTheDeathSceneStartsInThatFrame) {
    // Three bullets of 0.4 take the bar from 1 to 0.6, to 0.2 and then to 0, not to -0.2.
    PlayerHealth& h = robot(0.4f);
    bullet(h);
    bullet(h);
    EXPECT_GT(fill(h), 0.0f);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    bullet(h);
    EXPECT_EQ(fill(h), 0.0f);
    EXPECT_EQ(world().clock().timeScale(), 0.3f);
    EXPECT_TRUE(game::TankShooting::whengameover);
    EXPECT_TRUE(part<ClipPlayer>(at("RobotBody/Model")).isPlaying("death"));
    for (const char* hidden : {"Joystick", "Minimap", "Controls", "Pause"}) EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(grey("Cam0"));
    EXPECT_TRUE(grey("Cam1"));
    EXPECT_FALSE(active("Failpanel"));
}

TEST_F(PlayerHealthTest, TheFailurePanelShowsOnceAboutTwoPointThreeRealSecondsLaterWithTheBarFull) {
    // More than a full bar, so a single bullet starts the death scene.
    PlayerHealth& h = robot(1.5f);
    bullet(h);
    ASSERT_EQ(fill(h), 0.0f);
    int frame = 0;
    int shown = 0;
    for (; frame < 400; ++frame) {
        // Only a change from hidden to shown counts, and the loop ends at the first one, leaving
        // its index in frame for the check below.
        const bool before = active("Failpanel");
        frames(1);
        if (!before && active("Failpanel")) ++shown;
        if (shown) break;
        // Bullets during the death scene are still removed and spark again.
        if (frame == 60) {
            // Sixty frames at a scale of 0.3 are about 0.3 s of game time, well inside the 0.7 s
            // scene.
            const Ref<Object> late = bullet(h);
            frames(1);
            EXPECT_FALSE(late);
            EXPECT_TRUE(active("RobotBody/Sparks"));
        }
    }
    // 0.7 s of game clock at 0.3: about 140 frames of 1/60 s.
    EXPECT_NEAR(frame, 140, 4);
    EXPECT_EQ(fill(h), 1.0f);
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(world().audio().paused());
    // Whatever runs after, it never shows again.
    at("Failpanel").setActive(false);
    // With the clock still at 0 no game time would pass, and a panel that came back later would go
    // unnoticed.
    world().clock().setTimeScale(1.0f);
    gameSeconds(3.0);
    EXPECT_FALSE(active("Failpanel"));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_TRUE(game::TankShooting::whengameover) << "kept until a shell launcher starts again";
}

TEST_F(PlayerHealthTest, WithNoCamerasTheDeathSceneStillEndsInTheFailurePanel) {
    PlayerHealth& h = robot(1.5f);
    // Emptied after the start has run, so it is the death scene itself that meets an empty list.
    // The 150 frames give 2.5 s * 0.3 = 0.75 s of game time.
    h.cameras.clear();
    bullet(h);
    frames(150);  // past 0.7 s of game clock at 0.3
    EXPECT_TRUE(active("Failpanel"));
}

}  // namespace
}  // namespace mc::test
