// The shell launcher: shells every 0.1 s while a button is held, one stream per press, the firing
// effect's flicker, the stop at the player's failure, the shooting clips, and where shells go.
#include <gtest/gtest.h>

#include <string>

#include "game/weapons/WeaponsFixture.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"

namespace mc::test {
namespace {

// Drives one launcher directly through its press and release methods and counts the shells under
// the container. A press starts a repeating call that adds a shell every 0.1 s, while the effect
// flickers; the release cancels all streams at once. The failure flag and the robot's form and
// shooting mode are static, so they outlast any one scene, and the clips test resets them around
// each of its cases.
class TankShootingTest : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        container();
        shell = &shellTemplate();
        muzzle = &make("Muzzle", Vec3(1.0f, 2.0f, 3.0f));
        // A quarter turn keeps the muzzle's forward axis off world Z, so a shell that ignored the
        // rotation would be seen flying the wrong way.
        muzzle->setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        effect = &make("Flash");
        effect->setActive(false);
        Object& o = staged("Launcher");
        launcher = &o.add<game::TankShooting>();
        launcher->m_Shell = shell;
        launcher->m_FireTransform = muzzle;
        launcher->canvassound = effect;
        o.setActive(true);
        frames(1);  // its start finds the container
    }
    Object* shell = nullptr;
    Object* muzzle = nullptr;
    Object* effect = nullptr;
    game::TankShooting* launcher = nullptr;
};

TEST_F(TankShootingTest, HoldingFiresEveryTenthOfASecondAndAQuickTapFiresNothing) {
    struct Case {
        int frames;  // held, at 60 frames a second
        std::size_t shells;
    };
    // At 60 frames a second 5 frames are 0.083 s, short of the first shell; 6 are 0.1 s and give
    // one; 33 are 0.55 s and give five.
    for (const Case c : {Case{60, 10}, Case{5, 0}, Case{6, 1}, Case{33, 5}}) {
        for (Object* s : container().children()) world().destroy(*s);
        frames(1);
        launcher->Fire();
        frames(c.frames);
        launcher->Fireee();
        EXPECT_EQ(shells(), c.shells) << "held " << c.frames << " frames";
        // A stream left running would add about ten shells in this second.
        gameSeconds(1.0);
        EXPECT_EQ(shells(), c.shells) << "after the release, held " << c.frames << " frames";
    }
}

TEST_F(TankShootingTest, EachPressAddsAStreamAndOneReleaseStopsThemAll) {
    launcher->Fire();
    launcher->Fire2();
    frames(60);
    EXPECT_EQ(shells(), 20u);
    launcher->Fire();  // a second press of the same button before the release: a third stream
    frames(30);
    // Three streams for half a second add 3 x 5 = 15 to the 20 already there.
    EXPECT_EQ(shells(), 35u);
    launcher->Fireee();
    gameSeconds(1.0);
    EXPECT_EQ(shells(), 35u);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(TankShootingTest, TheEffectIsOnForATenthAndOffForATenthAndTheReleaseHidesIt) {
    launcher->Fire();
    gameSeconds(0.1);
    EXPECT_TRUE(effect->activeSelf());
    gameSeconds(0.1);
    EXPECT_FALSE(effect->activeSelf());
    gameSeconds(0.1);
    EXPECT_TRUE(effect->activeSelf());
    launcher->Fireee();
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(TankShootingTest, AfterTheFailureNoShellNoEffectButTheStreamsRunOnUntilTheRelease) {
    launcher->Fire();
    gameSeconds(0.3);
    const std::size_t before = shells();
    EXPECT_EQ(before, 3u);
    game::TankShooting::whengameover = true;
    gameSeconds(1.0);
    EXPECT_EQ(shells(), before);
    EXPECT_FALSE(effect->activeSelf());
    // The flag holds the shells back, but the repeating calls stay registered and go on without
    // effect until Fireee cancels them.
    EXPECT_TRUE(launcher->isRepeating("Firing"));
    // A press during the failure starts nothing; the release still cancels the old stream.
    launcher->Fire2();
    EXPECT_FALSE(launcher->isRepeating("Firing2"));
    launcher->Fireee();
    EXPECT_FALSE(launcher->isRepeating("Firing"));
    EXPECT_FALSE(launcher->isRepeating("FlashLabel"));
}

TEST_F(TankShootingTest, TheStartClearsTheFailureOfAnEarlierLevel) {
    // The flag is static, so it would carry over from a lost level; the new launcher's first frame
    // has to clear it.
    game::TankShooting::whengameover = true;
    Object& o = staged("Another");
    o.add<game::TankShooting>();
    o.setActive(true);
    frames(1);
    EXPECT_FALSE(game::TankShooting::whengameover);
}

TEST_F(TankShootingTest, ShellsKeepTheMuzzlesRotationFlyAlongItsForwardAxisInTheContainer) {
    launcher->m_MinLaunchForce = 20.0f;
    launcher->setEnabled(false);  // enabling takes the launch speed from the field
    launcher->setEnabled(true);
    launcher->Fire();
    gameSeconds(0.1);
    launcher->Fireee();
    ASSERT_EQ(shells(), 1u);
    Object& s = *container().children().front();
    EXPECT_EQ(s.tag(), "Fire");
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(s.rotation(), muzzle->rotation()), 1.0f, 1e-4f);
    const Vec3 start = s.position();
    EXPECT_LT(glm::distance(start, muzzle->position()), 1e-3f);
    frames(30);
    const Vec3 moved = s.position() - start;
    // 20 units a second for 30 frames of 1/60 s is 10 units.
    EXPECT_NEAR(glm::length(moved), 20.0f * 30.0f * kFrame, 0.05f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), muzzle->forward()), 1.0f, 1e-4f);
    EXPECT_EQ(s.parent(), &container());
}

// The shooting clips play on the robot's model only in the robot form with the shooting mode on.
TEST(TankShootingClipsTest, RecoilAndIdleClipsOnlyInTheRobotsShootingMode) {
    struct Case {
        int form;
        bool shooting;
        bool clips;
    };
    // The first case meets both conditions; each other one breaks just one of them: the mode is
    // off, or the form is not 1.
    for (const Case c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}, Case{2, true, false}}) {
        game::registerGameComponents();
        game::resetSharedStatics();
        Engine engine(EngineSettings{});
        World& world = engine.world();
        Object& robot = world.createObject("Robot");
        robot.setActive(false);
        auto& player = robot.add<ClipPlayer>();
        player.model = "robot";
        robot.setActive(true);
        Object& o = world.createObject("Launcher");
        o.setActive(false);
        auto& launcher = o.add<game::TankShooting>();
        launcher.CharacterAnim = &player;
        o.setActive(true);
        world.frame(kFrame);
        game::MainmenuScript::MorvikINT = c.form;
        game::Genral::shoterbool = c.shooting;
        launcher.Fire2();
        EXPECT_EQ(player.isPlaying("shoteer"), c.clips) << c.form << " " << c.shooting;
        // The stream starts in every case; only the clip depends on form and mode.
        EXPECT_TRUE(launcher.isRepeating("Firing2"));
        // Silences the recoil, so the idle check starts with nothing playing.
        player.stopAll();
        world.call(launcher, "Fireee");
        EXPECT_EQ(player.isPlaying("shootidle"), c.clips) << c.form << " " << c.shooting;
        // The statics outlive the engine, so the last case's form and mode must not reach the next
        // test.
        game::resetSharedStatics();
    }
}

}  // namespace
}  // namespace mc::test
