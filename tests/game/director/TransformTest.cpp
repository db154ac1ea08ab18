// Transformations between the forms: where the bodies and the effect go, the slowed clock and the
// hidden pause button, the robot and car tips once per installation, and what a transformation
// leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/Rotation.h"
#include "platform/physics/RigidBody.h"

namespace mc::test {
namespace {

const std::string kLion = "Level/Controls/LionControls/LionBody";
const std::string kRobot = "Level/Controls/RobotControls/RobotBody";
const std::string kCar = "Level/Controls/CarControls/CarBody";
const std::string kEffect = "Level/Effects/Transformation";
const std::string kRobotTip = "Level/Panels/RobotControlInstruction";
const std::string kRobotTipContinue = "Level/Panels/RobotControlInstruction/Continue";
const std::string kCarTip = "Level/Panels/CArControlinstruction";
const std::string kCarTipContinue = "Level/Panels/CArControlinstruction/Continue";
const std::vector<std::string> kBodies = {kLion, kRobot, kCar};

class TransformTest : public GameFixture {
protected:
    game::Rotation& spin(const std::string& body) { return *at(body).get<game::Rotation>(); }
    RigidBody& carBody() { return *at(kCar).get<RigidBody>(); }
    void transformTo(int form) {
        if (form == game::forms::Lion) director().TransformToLion();
        if (form == game::forms::Robot) director().TransformToCharacter();
        if (form == game::forms::Car) director().TransformToCar();
    }
    /// Runs a whole transformation: 0.9 s of game clock at 0.2 and one more frame for the switch.
    void finishTransformation() {
        gameSeconds(0.9);
        frames(1);
    }
};

struct PlacementCase {
    const char* name;
    int from;
    int to;
    float yaw;  // facing of the body that is left, degrees
};

class TransformPlacementTest : public TransformTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TransformPlacementTest, TheNewBodyAndTheEffectGoToWorldOffsetsWhateverTheFacing) {
    const auto c = GetParam();
    load(2);
    startPlaying();
    game::MainmenuScript::MorvikINT = c.from;
    Object& current = at(kBodies[c.from]);
    const Vec3 stand{7.5f, 0.05f, -12.25f};
    current.setPosition(stand);
    current.setEulerAngles({0.0f, c.yaw, 0.0f});

    transformTo(c.to);

    const Vec3 lift = c.to == game::forms::Car ? Vec3{0.0f, 0.3f, 0.0f} : Vec3{0.0f};
    const Vec3 body = at(kBodies[c.to]).position();
    EXPECT_FLOAT_EQ(body.x, stand.x + lift.x);
    EXPECT_FLOAT_EQ(body.y, stand.y + lift.y);
    EXPECT_FLOAT_EQ(body.z, stand.z + lift.z);
    const Vec3 effect = at(kEffect).position();
    EXPECT_FLOAT_EQ(effect.x, stand.x);
    EXPECT_FLOAT_EQ(effect.y, stand.y + 0.3f);
    EXPECT_FLOAT_EQ(effect.z, stand.z - 1.3f);
    EXPECT_TRUE(active(kEffect));
    EXPECT_TRUE(spin(kBodies[c.from]).enabled());
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Forms, TransformPlacementTest,
                         ::testing::Values(PlacementCase{"LionToRobotFacingNorth", 0, 1, 0.0f},
                                           PlacementCase{"LionToRobotFacingEast", 0, 1, 90.0f},
                                           PlacementCase{"LionToRobotTurnedOddly", 0, 1, 217.0f},
                                           PlacementCase{"RobotToCar", 1, 2, 45.0f},
                                           PlacementCase{"CarToLion", 2, 0, 300.0f},
                                           PlacementCase{"LionToCar", 0, 2, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, IntoTheCurrentFormTheBodyStaysAndTheWholeSequenceRuns) {
    load(2);
    startPlaying();
    const Vec3 stand = at(kLion).position();
    director().TransformToLion();
    EXPECT_EQ(at(kLion).position(), stand);
    EXPECT_TRUE(spin(kLion).enabled());
    EXPECT_FALSE(active(level::LionCanvas));
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.2f);

    finishTransformation();
    EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Lion);
    EXPECT_FALSE(spin(kLion).enabled());
    EXPECT_FALSE(active(kEffect));
    EXPECT_TRUE(active(level::LionCanvas));
    EXPECT_TRUE(active(level::LionJoystick));
    EXPECT_TRUE(active(level::Minimap));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

TEST_F(TransformTest, ThePauseButtonIsHiddenForTheFirstFourSecondsOfRealTime) {
    load(2);
    startPlaying();
    click("Level/Controls/LionControls/LionCanvas/ToRobot");
    // 0.25 s of real time is 0.05 s of game clock at 0.2: the effect lasts 16 such frames.
    frames(15, kQuarter);
    EXPECT_FALSE(active(level::PauseButton));
    EXPECT_FALSE(world().ui().click(at(level::PauseButton)));
    EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Lion);
    frames(2, kQuarter);
    EXPECT_TRUE(active(level::PauseButton));
    EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Robot);
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.2f);
}

TEST_F(TransformTest, TheOldSetStaysUntilTheFormChangesAndTheNewOneTakesOverOnTheNextFrame) {
    store.setInt(game::keys::RobotControllerTip, 1);
    load(2);
    startPlaying();
    director().TransformToCharacter();
    gameSeconds(0.7);
    EXPECT_TRUE(active(level::LionControls));
    EXPECT_FALSE(active(level::RobotControls));
    finishTransformation();
    EXPECT_FALSE(active(level::LionControls));
    EXPECT_TRUE(active(level::RobotControls));
    EXPECT_TRUE(active(level::RobotCanvas));
    EXPECT_TRUE(spin(kLion).enabled()) << "the body left keeps spinning, hidden with its control set";
}

TEST_F(TransformTest, TheCarIsKinematicDuringALionOrRobotTransformationAndNotAfter) {
    load(2);
    startPlaying();
    ASSERT_FALSE(carBody().isKinematic);
    director().TransformToCharacter();
    EXPECT_TRUE(carBody().isKinematic);
    gameSeconds(0.85);
    EXPECT_TRUE(carBody().isKinematic);
    store.setInt(game::keys::RobotControllerTip, 1);
    finishTransformation();
    EXPECT_FALSE(carBody().isKinematic);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);

    director().TransformToLion();
    EXPECT_TRUE(carBody().isKinematic);
    finishTransformation();
    EXPECT_FALSE(carBody().isKinematic);
}

TEST_F(TransformTest, TheRobotAndCarTipsShowOnceAcrossLevelsAndRestartsOfTheGame) {
    TempDir dir;
    const auto file = dir / "store.json";
    useStoreFile(file);
    load(2);
    startPlaying();

    director().TransformToCharacter();
    finishTransformation();
    EXPECT_TRUE(active(kRobotTip));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    click(kRobotTipContinue);
    EXPECT_FALSE(active(kRobotTip));
    EXPECT_EQ(store.getInt(game::keys::RobotControllerTip), 1);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);

    director().TransformToCar();
    finishTransformation();
    EXPECT_TRUE(active(kCarTip));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    click(kCarTipContinue);
    EXPECT_EQ(store.getInt(game::keys::CarControllerTip), 1);

    // A later transformation in the same level shows no tip.
    director().TransformToCharacter();
    finishTransformation();
    EXPECT_FALSE(active(kRobotTip));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);

    // Another run of the game on the same store file, in another level.
    useStoreFile(file);
    load(5);
    startPlaying();
    for (int form : {game::forms::Robot, game::forms::Car}) {
        transformTo(form);
        finishTransformation();
        EXPECT_FALSE(active(kRobotTip));
        EXPECT_FALSE(active(kCarTip));
        EXPECT_EQ(world().clock().timeScale(), 1.0f) << "form " << form;
    }
}

TEST_F(TransformTest, TheLionHasNoTipOnTransformation) {
    load(2);
    startPlaying();
    director().TransformToCharacter();
    finishTransformation();
    click(kRobotTipContinue);
    store.setInt(game::keys::LionControllerTip, 0);
    director().TransformToLion();
    finishTransformation();
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

TEST_F(TransformTest, ATransformationLeavesTheModeObjectsAndTheShootingModeAlone) {
    load(2);
    startPlaying();
    store.setInt(game::keys::RobotControllerTip, 1);
    director().TransformToCharacter();
    finishTransformation();
    director().ShootingON();
    gameSeconds(0.2);
    ASSERT_TRUE(game::Genral::shoterbool);

    const std::vector<std::string> untouched = {
        level::Lionflyjoystick, level::UniCornFlyMODE, level::UnicornFlyOffMODE, "Level/Controls/RobotControls/RobotCanvas/NormalControls",
        "Level/Controls/RobotControls/RobotCanvas/ShootingControls", "Level/Controls/RobotControls/RobotBody/Gun", level::Gun2};
    trace.clear();
    director().TransformToLion();
    finishTransformation();
    for (const auto& path : untouched) {
        EXPECT_EQ(tracedFor("activated", path), 0) << path;
        EXPECT_EQ(tracedFor("deactivated", path), 0) << path;
    }
    EXPECT_TRUE(game::Genral::shoterbool) << "leaving the shooting mode by transforming keeps it on";
    EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Lion);
}

}  // namespace
}  // namespace mc::test
