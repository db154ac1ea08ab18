// The car's health: enemy bullets, and the 4 s wreck in grey at normal speed before the failure
// panel, after which the shell launcher may run again.
#include <gtest/gtest.h>

#include "game/actors/HealthFixture.h"
#include "game/actors/PlayerHealth1.h"
#include "game/weapons/TankShooting.h"

namespace mc::test {
namespace {

using game::PlayerHealth1;

// Drives the car's health through a body that car() assembles, filling the fields before it
// activates the body and runs a frame, so that the component starts with its scene complete. The
// tests send tagged shots with hit() and read the outcome from the bar, the scene's objects, the
// clock, the audio and the static flag TankShooting::whengameover. The wreck's length is measured
// on the game clock, in quarter-second frames.
class PlayerHealth1Test : public HealthFixture {
protected:
    PlayerHealth1& car(float start = 0.6f, float perBullet = 0.25f) {
        Object& body = staged("CarBody");
        body.setTag("Player");
        body.add<RigidBody>().useGravity = false;
        body.add<BoxCollider>();
        auto& h = body.add<PlayerHealth1>();
        h.PlayrHealth = &bar("Bar", start);
        h.playerhealth = perBullet;
        h.CAr = &body;
        h.cardestroy = &make("Wreck", Vec3(0.0f), &body);
        h.Rcccanvas = &make("CarCanvas");
        h.minimap = &make("Minimap");
        h.PAuseObj = &make("Pause");
        h.Failpanel = &make("Failpanel");
        h.Failpanel->setActive(false);
        Object& cam = cameraObject("Cam0");
        // Grey beforehand, so that a picture in colour after the first frame proves that the start
        // cleared it.
        cam.get<Camera>()->grayscale = true;
        h.cameras.push_back(&cam);
        body.setActive(true);
        frames(1);
        return h;
    }
    float fill(PlayerHealth1& h) { return need(h.PlayrHealth).fillAmount(); }
    bool kinematic() { return part<RigidBody>(at("CarBody")).isKinematic; }
};

TEST_F(PlayerHealth1Test, StartsWithTheWreckHiddenInColourAndTheBarAsTheSceneGivesIt) {
    PlayerHealth1& h = car(0.6f);
    EXPECT_FLOAT_EQ(fill(h), 0.6f);
    EXPECT_FALSE(active("CarBody/Wreck"));
    EXPECT_FALSE(part<Camera>(at("Cam0")).grayscale);
}

TEST_F(PlayerHealth1Test, EnemyBulletsAreRemovedAndLowerTheBar) {
    PlayerHealth1& h = car(0.6f);
    hit(h.object(), "Fire");
    EXPECT_FLOAT_EQ(fill(h), 0.6f);
    const Ref<Object> b = hit(h.object(), "EnemyBullet");
    frames(1);
    EXPECT_FALSE(b);
    // The shot tagged "Fire" took nothing and the bullet took 0.25: 0.6 - 0.25 = 0.35.
    EXPECT_FLOAT_EQ(fill(h), 0.35f);
}

TEST_F(PlayerHealth1Test, TheWreckLastsFourSecondsAtNormalSpeedThenTheFailurePanelShowsOnce) {
    // One bullet takes 0.25 from 0.2, so the bar has to stop at exactly 0 instead of reaching
    // -0.05.
    PlayerHealth1& h = car(0.2f);
    hit(h.object(), "EnemyBullet", kQuarter);
    ASSERT_EQ(fill(h), 0.0f);
    EXPECT_TRUE(kinematic());
    EXPECT_TRUE(active("CarBody/Wreck"));
    for (const char* hidden : {"CarCanvas", "Minimap", "Pause"}) EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(part<Camera>(at("Cam0")).grayscale);
    EXPECT_TRUE(game::TankShooting::whengameover);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    // Fifteen frames of 0.25 s end one frame short of the four seconds; the next frame completes
    // them.
    gameSeconds(3.75, kQuarter);
    EXPECT_FALSE(active("Failpanel"));
    EXPECT_TRUE(kinematic());
    frames(1, kQuarter);
    EXPECT_TRUE(active("Failpanel"));
    EXPECT_EQ(fill(h), 1.0f);
    EXPECT_FALSE(kinematic());
    EXPECT_TRUE(world().audio().paused());
    EXPECT_FALSE(game::TankShooting::whengameover);
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    at("Failpanel").setActive(false);
    // The panel left the clock at 0, so it must run again before five game seconds can pass and
    // reveal a second showing.
    world().clock().setTimeScale(1.0f);
    gameSeconds(5.0, kQuarter);
    EXPECT_FALSE(active("Failpanel"));
}

}  // namespace
}  // namespace mc::test
