// The weapons as every gameplay level holds them: one shell container, the laser and missile
// weapons on at level start, the robot's buttons in reach of the right thumb without overlapping,
// and the launcher firing and playing its clips in level 2 after the change to the robot form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Ui.h"

namespace mc::test {
namespace {

// Loads the gameplay levels and works the weapons through the on-screen buttons, so it checks how
// the levels are wired as well as the scripts. The firing tests use level 2: playAsRobot brings it
// to the robot form by the lion canvas's button, then a press, some frames and a release leave
// shells in the level's container to be counted.
const std::string kRobot = "Level/Controls/RobotControls/RobotBody";
const std::string kCanvas = "Level/Controls/RobotControls/RobotCanvas";
const std::string kWeapons = kCanvas + "/Weapons";

class LevelWeaponsTest : public GameFixture {
protected:
    /// Level 2 playing in the robot form, its tip already seen.
    void playAsRobot() {
        store.setInt(game::keys::RobotControllerTip, 1);
        load(2);
        startPlaying();
        click(std::string(level::LionCanvas) + "/ToRobot");
        gameSeconds(1.0);
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void.
        ASSERT_EQ(game::MainmenuScript::MorvikINT, game::forms::Robot);
        ASSERT_TRUE(active(level::RobotControls));
    }
    std::size_t shells() { return at("Level/BulletsPrefabs").children().size(); }
};

TEST_F(LevelWeaponsTest, EveryGameplayLevelHasOneShellContainerAndItsWeaponsOnAtTheStart) {
    for (int index = game::scenes::FirstLevel; index <= game::scenes::LastLevel; ++index) {
        load(index);
        frames(1);
        int containers = 0;
        // The whole world is searched by name, not one known path, so a second container under
        // some other parent counts too.
        for (Object* o : world().allObjects()) containers += o->name() == game::names::BulletsPrefabs ? 1 : 0;
        EXPECT_EQ(containers, 1) << "scene " << index;
        EXPECT_TRUE(active(level::Laser)) << "scene " << index;
        EXPECT_TRUE(active(level::Missile)) << "scene " << index;
    }
}

TEST_F(LevelWeaponsTest, TheRobotsButtonsSitInTheRightThumbsReachWithoutOverlapping) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {960, 540}}) {
        world().input().setScreenSize(w, h);
        load(2);
        frames(1);
        at(kCanvas + "/NormalControls/Grab").setActive(true);  // shown while a crate is in reach
        std::vector<std::pair<std::string, ScreenRect>> buttons;
        for (const char* name : {"Weapons/Fire", "Weapons/Fire2", "Weapons/Gun", "Weapons/Laser", "Weapons/Missile",
                                 "NormalControls/Stunt", "NormalControls/Jump", "NormalControls/Kick",
                                 "NormalControls/Grab", "NormalControls/ShootOn"})
            buttons.emplace_back(name, world().ui().rectOf(at(kCanvas + "/" + name)));
        // 576 pixels on the 720 high screen and 432 on the 540 high one.
        const float reach = 0.8f * static_cast<float>(h);  // from the bottom-right corner
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const ScreenRect& a = buttons[i].second;
            const Vec2 centre(a.x + a.w / 2, a.y + a.h / 2);
            EXPECT_LT(glm::distance(centre, Vec2(static_cast<float>(w), 0.0f)), reach) << buttons[i].first;
            EXPECT_GT(centre.x, 0.5f * static_cast<float>(w)) << buttons[i].first << " is on the stick's side";
            // Starting at i + 1 compares each pair once and no button with itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const ScreenRect& b = buttons[j].second;
                // Two rectangles are apart if one ends before the other begins on either axis;
                // with <= buttons whose edges just meet pass.
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << buttons[i].first << " overlaps " << buttons[j].first << " at " << w << "x" << h;
            }
        }
    }
}

TEST_F(LevelWeaponsTest, AfterTheChangeToTheRobotTheFireButtonShootsWhileHeld) {
    playAsRobot();
    Object& fire = at(kWeapons + "/Fire");
    ASSERT_TRUE(world().ui().pointerDown(fire));
    // One second at a shell every 0.1 s gives the ten shells counted below; the check comes a
    // frame after the release.
    frames(60);
    world().ui().pointerUp(fire);
    frames(1);
    EXPECT_EQ(shells(), 10u);
    for (Object* s : at("Level/BulletsPrefabs").children()) EXPECT_EQ(s->tag(), game::tags::Fire);
    EXPECT_FALSE(active(kRobot + "/MuzzleFlash"));
}

TEST_F(LevelWeaponsTest, InTheShootingModeTheSecondButtonPlaysTheRecoilAndTheReleaseTheIdle) {
    playAsRobot();
    click(kCanvas + "/NormalControls/ShootOn");
    // The instructions panel need not come up, so it is closed only when it is there.
    if (active("Level/Panels/swipeinstructions")) click("Level/Panels/swipeinstructions/Continue");
    ClipPlayer& clips = *at(kRobot).get<ClipPlayer>();
    world().ui().pointerDown(at(kWeapons + "/Fire2"));
    // No frame has run since the press, so the recoil must start within the press itself; the
    // shells come later, two in the 12 frames, or 0.2 s.
    EXPECT_TRUE(clips.isPlaying("shoteer"));
    frames(12);
    world().ui().pointerUp(at(kWeapons + "/Fire2"));
    EXPECT_TRUE(clips.isPlaying("shootidle"));
    EXPECT_EQ(shells(), 2u);
}

}  // namespace
}  // namespace mc::test
