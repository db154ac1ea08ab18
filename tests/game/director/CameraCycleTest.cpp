// The three camera cycles, the flying mode of the lion and the shooting mode of the robot, with the
// minimap they hide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/physics/CharacterMotor.h"

namespace mc::test {
namespace {

// The camera rigs of the three forms.
const std::string kLion = "Level/Controls/LionControls/LionCameras";
const std::string kRobot = "Level/Controls/RobotControls/RobotCameras";
const std::string kCar = "Level/Controls/CarControls/CarCameras";

// Every test starts in level 2, in play as the lion. Camera states are compared as strings with
// one digit per camera, so a failure shows at once which entry was on.
class CameraCycleTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Both tips are marked as acknowledged before the level loads, so no tip panel stops the
        // clock during a test.
        store.setInt(game::keys::LionControllerTip, 1);
        store.setInt(game::keys::RobotControllerTip, 1);
        load(2);
        startPlaying();
    }
    /// Which of `cameras` are active, as a string of 0 and 1.
    std::string shown(const std::vector<std::string>& cameras) {
        // The digits follow the order of the names given: "0100" means that only the second camera
        // is active.
        std::string s;
        for (const auto& c : cameras) s += active(c) ? '1' : '0';
        return s;
    }
    // Lists Cam0 to Cam3 of a rig. The optional fifth entry is the robot's shooting camera
    // whichever rig is passed, because the shooting mode uses that one camera even when the lion's
    // rig is being looked at.
    static std::vector<std::string> set(const std::string& rig, bool withShooting = false) {
        std::vector<std::string> v;
        for (int i = 0; i < 4; ++i) v.push_back(rig + "/Cam" + std::to_string(i));
        if (withShooting) v.push_back(kRobot + "/ShootingCamera");
        return v;
    }
};

// One camera cycle: the name becomes part of the test's name, press is the director's method that
// advances the cycle, and body is the path of the rig it must move.
struct CycleCase {
    const char* name;
    void (game::Genral::*press)();
    std::string body;
};

class EveryCycleTest : public CameraCycleTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(EveryCycleTest, FourPressesShowEntriesOneTwoThreeAndZeroAgain) {
    const auto c = GetParam();
    const auto cams = set(c.body);
    // Holds for the robot's and the car's rigs too, although the lion is the form in play: each
    // cycle can be driven without transforming first.
    ASSERT_EQ(shown(cams), "1000");
    const char* expected[] = {"0100", "0010", "0001", "1000"};
    // Each press moves the single 1 one place to the right, and the fourth wraps from "0001" to
    // "1000". The minimap has to be hidden after each press, not just the first.
    for (const char* e : expected) {
        (director().*c.press)();
        EXPECT_EQ(shown(cams), e);
        EXPECT_FALSE(active(level::Minimap));
    }
    frames(30);
    EXPECT_FALSE(active(level::Minimap)) << "the minimap stays hidden until something shows it";
    // Despite its name, this call brings the minimap back.
    director().Minnimapoff();
    EXPECT_TRUE(active(level::Minimap));
}

// Pairs each method with its own rig: SwichCam the lion's, SwichCam2 the robot's, SwichCam3 the
// car's.
INSTANTIATE_TEST_SUITE_P(Cycles, EveryCycleTest,
                         ::testing::Values(CycleCase{"Carcameras", &game::Genral::SwichCam, kLion},
                                           CycleCase{"RobotCamera", &game::Genral::SwichCam2, kRobot},
                                           CycleCase{"E36Camr", &game::Genral::SwichCam3, kCar}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraCycleTest, FromCounterThreeOnePressShowsEntryZeroAndHidesEntryThree) {
    // Sets up by hand the state three presses would leave. The counter and the active cameras are
    // separate state, so both have to be set to agree.
    director().Carcamcounter = 3;
    at(kLion + "/Cam0").setActive(false);
    at(kLion + "/Cam3").setActive(true);
    click("Level/Controls/LionControls/LionCanvas/Camera");
    EXPECT_EQ(director().Carcamcounter, 0);
    EXPECT_EQ(shown(set(kLion)), "1000");
}

TEST_F(CameraCycleTest, TheShootingModeWithEntryThreeShownLeavesItWithEntryFour) {
    for (int i = 0; i < 3; ++i) director().SwichCam();
    ASSERT_EQ(shown(set(kLion)), "0001");
    director().ShootingON();
    // The shooting camera is switched on in addition to Cam3, which stays active: digits four and
    // five are both 1.
    EXPECT_EQ(shown(set(kLion, true)), "00011");
    EXPECT_EQ(director().Carcamcounter, 3) << "the shooting mode leaves the counter";
    EXPECT_TRUE(game::Genral::shoterbool);
    director().ShootingOFF();
    // Leaving does not return to the camera shown before. Cam0 comes on, and both Cam3 and the
    // shooting camera go off.
    EXPECT_EQ(shown(set(kLion, true)), "10000");
    EXPECT_FALSE(game::Genral::shoterbool);
}

TEST_F(CameraCycleTest, TheShootingModeSwapsTheRobotsControlsAndHidesTheMinimapBriefly) {
    director().TransformToCharacter();
    // The transformation takes 0.9 s of game clock, and the switch itself falls in the frame after
    // that.
    gameSeconds(0.9);
    frames(1);
    ASSERT_TRUE(active(level::RobotCanvas));
    click("Level/Controls/RobotControls/RobotCanvas/NormalControls/ShootOn");
    EXPECT_TRUE(active("Level/Panels/swipeinstructions"));
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotBody/Shooter"));
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotBody/Gun"));
    // Gun and Gun2 are never shown together here: Gun belongs to the shooting mode, Gun2 to the
    // normal one.
    EXPECT_FALSE(active(level::Gun2));
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotSticks/RobotJoystickShooting"));
    EXPECT_FALSE(active("Level/Controls/RobotControls/RobotSticks/RobotJoystick"));
    EXPECT_FALSE(active("Level/Controls/RobotControls/RobotCanvas/NormalControls"));
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotCanvas/ShootingControls"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(active("Level/Sounds/Sound" + std::to_string(i)));
    EXPECT_FALSE(active(level::Minimap));
    // The minimap comes back by itself after 0.1 s of game clock, unlike after a camera press,
    // where it stays hidden.
    gameSeconds(0.1);
    EXPECT_TRUE(active(level::Minimap));

    click("Level/Panels/swipeinstructions/Continue");
    // The acknowledgement is stored, and this value is what keeps the panel away at the second
    // ShootOn below.
    EXPECT_EQ(store.getInt(game::keys::swipeControl), 1);
    EXPECT_FALSE(active("Level/Panels/swipeinstructions"));

    click("Level/Controls/RobotControls/RobotCanvas/ShootingControls/ShootOff");
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotCanvas/NormalControls"));
    EXPECT_TRUE(active(level::Gun2));
    EXPECT_TRUE(active("Level/Controls/RobotControls/RobotSticks/RobotJoystick"));

    // Once acknowledged, the instructions stay away, in later levels too.
    click("Level/Controls/RobotControls/RobotCanvas/NormalControls/ShootOn");
    EXPECT_FALSE(active("Level/Panels/swipeinstructions"));
}

TEST_F(CameraCycleTest, FlyingSwapsTheLionsJoysticksAndStopsItsMotor) {
    click("Level/Controls/LionControls/LionCanvas/Fly");
    // Only the motor component is disabled; the body object itself stays. Landing has to enable it
    // again.
    EXPECT_FALSE(at("Level/Controls/LionControls/LionBody").get<CharacterMotor>()->enabled());
    EXPECT_FALSE(active(level::LionJoystick));
    EXPECT_TRUE(active(level::Lionflyjoystick));
    EXPECT_TRUE(active(level::UniCornFlyMODE));
    EXPECT_FALSE(active(level::UnicornFlyOffMODE));
    click("Level/Controls/LionControls/LionCanvas/Land");
    EXPECT_TRUE(at("Level/Controls/LionControls/LionBody").get<CharacterMotor>()->enabled());
    EXPECT_TRUE(active(level::LionJoystick));
    EXPECT_FALSE(active(level::Lionflyjoystick));
    EXPECT_FALSE(active(level::UniCornFlyMODE));
    EXPECT_TRUE(active(level::UnicornFlyOffMODE));
}

}  // namespace
}  // namespace mc::test
