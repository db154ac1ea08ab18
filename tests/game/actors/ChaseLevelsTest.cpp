// The chase levels as the game ships them (build indices 4 to 9): the getaway runs from the
// robbers' arrival at the car to the chase panel with the level's text, the player's car rams the
// chased car and the robot's shells hit it, and the chased car left alone ends the chase at the
// garage (4 to 6) within half a minute or at the hideout (7 to 9) after a long drive round the
// city; and the player's car drives on its buttons and axes.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/actors/AgentTraffic.h"
#include "game/actors/Robber.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/UiSystem.h"

namespace mc::test {
namespace {

using ChaseLevelsTest = GameFixture;

constexpr const char* kCar = "Chase/GangsterCar";
constexpr const char* kDoor = "Chase/CarDoor";
constexpr const char* kLifeBar = "Chase/ChaseUI/CarLife/Fill";
constexpr const char* kChasePanel = "Chase/ChaseUI/ChasePanel";
constexpr const char* kChaseText = "Chase/ChaseUI/ChasePanel/Body";
constexpr const char* kChaseContinue = "Chase/ChaseUI/ChasePanel/Continue";

/// Brings the robbers to the car's door (where their walk ends) and plays the cut-scene out.
void getawayToThePanel(ChaseLevelsTest& t, World& w) {
    const Vec3 door = w.findPath(kDoor)->position();
    w.findPath("Chase/Robbers/Robber1")->setPosition(door - Vec3(0.0f, 1.0f, 0.0f));
    w.findPath("Chase/Robbers/Robber2")->setPosition(door - Vec3(0.0f, 1.0f, 0.5f));
    for (int guard = 0; !w.findPath(kChasePanel)->activeSelf(); ++guard) {
        ASSERT_LT(guard, 60 * 10) << "no chase panel 10 s after the robbers reached the car";
        w.frame(kFrame);
    }
    (void)t;
}

float life(World& w) { return w.findPath(kLifeBar)->get<Image>()->fillAmount(); }

TEST_F(ChaseLevelsTest, EveryChaseLevelRunsItsGetawayToThePanelWithItsText) {
    for (int index = 4; index <= 9; ++index) {
        load(index);
        startPlaying();
        EXPECT_TRUE(active("Chase/Robbers/Robber1")) << index;
        EXPECT_FALSE(active("Chase/ChaseUI/CarLife")) << index;
        EXPECT_EQ(at(kCar).tag(), "ChaseCar");
        EXPECT_FALSE(at(kCar).get<game::AgentTraffic>()->enabled()) << "the car waits for the robbers";
        EXPECT_EQ(active("Chase/Garage"), index <= 6) << index;
        EXPECT_EQ(active("Chase/Hideout"), index >= 7) << index;
        getawayToThePanel(*this, world());
        EXPECT_FALSE(active("Chase/Robbers/Robber1"));
        EXPECT_TRUE(active("Chase/ChaseUI/CarLife"));
        EXPECT_TRUE(at(kCar).get<game::AgentTraffic>()->enabled()) << index;
        EXPECT_FALSE(active("Chase/MovieCam"));
        EXPECT_EQ(world().clock().timeScale(), 0.0f);
        EXPECT_EQ(text(kChaseText), std::string(index <= 6 ? game::Robber::kChaseText : game::Robber::kShootDownText)) << index;
        click(kChaseContinue);
        EXPECT_FALSE(active(kChasePanel));
        EXPECT_EQ(world().clock().timeScale(), 1.0f);
        EXPECT_EQ(life(world()), 1.0f);
    }
}

TEST_F(ChaseLevelsTest, ThePlayersCarRamsTheChasedCarDown) {
    load(7);
    startPlaying();
    getawayToThePanel(*this, world());
    click(kChaseContinue);
    // Every level starts in the lion form; the form number switches the control sets next frame.
    game::MainmenuScript::MorvikINT = 2;
    frames(1);
    // Held where it stands, the chased car takes ram after ram from the player's bumper.
    Object& car = at(kCar);
    car.get<game::AgentTraffic>()->setEnabled(false);
    Object& player = at("Level/Controls/CarControls/CarBody");
    float before = life(world());
    for (int ram = 0; ram < 3; ++ram) {
        player.setPosition(car.position() - car.forward() * 12.0f + Vec3(0.0f, 0.3f, 0.0f));
        player.setRotation(car.rotation());
        player.get<RigidBody>()->setVelocity(Vec3(0.0f));
        world().input().setAxis("Vertical", 1.0f);
        frames(150);
        world().input().setAxis("Vertical", 0.0f);
        EXPECT_NEAR(life(world()), before - 0.02f, 1e-4f) << "ram " << ram;
        before = life(world());
    }
}

TEST_F(ChaseLevelsTest, TheRobotsShellsHitTheChasedCar) {
    load(8);
    startPlaying();
    getawayToThePanel(*this, world());
    click(kChaseContinue);
    game::MainmenuScript::MorvikINT = 1;
    frames(1);
    Object& car = at(kCar);
    car.get<game::AgentTraffic>()->setEnabled(false);
    // The robot stands 8 units behind the car, facing it, and holds the fire button.
    Object& robot = at("Level/Controls/RobotControls/RobotBody");
    robot.setPosition(car.position() - car.forward() * 8.0f);
    robot.setRotation(car.rotation());
    frames(2);
    Object& fire = at("Level/Controls/RobotControls/RobotCanvas/Weapons/Fire");
    ASSERT_TRUE(world().ui().pointerDown(fire));
    frames(60);
    world().ui().pointerUp(fire);
    frames(60);
    EXPECT_LT(life(world()), 1.0f - 0.05f * 4.0f + 1e-4f) << "a second of fire lands several shells";
    EXPECT_GT(life(world()), 0.0f);
}

TEST_F(ChaseLevelsTest, ThePlayersCarDrivesOnItsButtonsAndOnTheAxes) {
    load(4);
    startPlaying();
    game::MainmenuScript::MorvikINT = 2;
    frames(2);
    Object& body = at("Level/Controls/CarControls/CarBody");
    auto& car = *body.get<VehicleController>();
    ASSERT_TRUE(car.driving());
    const std::string canvas = "Level/Controls/CarControls/CarCanvas/";
    auto hold = [&](const std::string& button, int n) {
        ASSERT_TRUE(world().ui().pointerDown(at(button)));
        frames(n);
        world().ui().pointerUp(at(button));
    };
    const Vec3 start = body.position();
    const Vec3 ahead = body.forward();
    hold(canvas + "Accelerate", 90);
    EXPECT_GT(car.forwardSpeed(), 5.0f) << "the gas button";
    EXPECT_GT(glm::dot(body.position() - start, ahead), 3.0f);

    // Steering right turns the heading towards the car's right (+X from +Z).
    const Vec3 before = body.forward();
    ASSERT_TRUE(world().ui().pointerDown(at(canvas + "Accelerate")));
    hold(canvas + "SteerRight", 40);
    world().ui().pointerUp(at(canvas + "Accelerate"));
    EXPECT_GT(glm::cross(before, body.forward()).y, 0.1f) << "the right button";

    // The brake button lights the brake light, stops the car and then backs it up.
    const std::string brake = "Level/Controls/CarControls/CarBody/Brake/";
    ASSERT_TRUE(world().ui().pointerDown(at(brake + "BrakeCanvas/BrakeButton")));
    frames(2);
    EXPECT_TRUE(active(brake + "BrakeLight"));
    frames(240);
    EXPECT_LT(car.forwardSpeed(), -1.0f) << "held on, it reverses";
    world().ui().pointerUp(at(brake + "BrakeCanvas/BrakeButton"));
    frames(2);
    EXPECT_FALSE(active(brake + "BrakeLight"));

    // Keys and a gamepad come through the axes.
    world().input().setAxis("Vertical", 1.0f);
    frames(150);
    EXPECT_GT(car.forwardSpeed(), 3.0f) << "the Vertical axis";
    world().input().setAxis("Horizontal", -1.0f);
    const Vec3 keyed = body.forward();
    frames(60);
    world().input().setAxis("Vertical", 0.0f);
    world().input().setAxis("Horizontal", 0.0f);
    EXPECT_LT(glm::cross(keyed, body.forward()).y, -0.1f) << "the Horizontal axis steers left";
}

TEST_F(ChaseLevelsTest, TheChasedCarLeftAloneReachesTheGarageSoonAndTheHideoutAfterALongDrive) {
    // The robbers make for the garage at once; the gangsters circle the city long enough for the
    // player to shoot down the whole row before they reach the hideout.
    struct Case {
        int index;
        double soonest, latest;  // game-clock seconds from the chase panel's continue
    };
    for (const Case& c : {Case{4, 12.0, 30.0}, Case{9, 150.0, 200.0}}) {
        load(c.index);
        startPlaying();
        getawayToThePanel(*this, world());
        click(kChaseContinue);
        const double chase = world().clock().time();
        const char* end = c.index <= 6 ? "Chase/ChaseUI/GaragePanel" : "Level/Panels/Failpanel";
        constexpr float kStep = 1.0f / 20.0f;
        for (int guard = 0; !active(end); ++guard) {
            ASSERT_LT(guard, static_cast<int>(c.latest * 20.0)) << "index " << c.index << ": the car never got there";
            frames(1, kStep);
        }
        const double took = world().clock().time() - chase;
        EXPECT_GT(took, c.soonest) << "index " << c.index << ": time enough to catch it";
        EXPECT_LT(took, c.latest) << "index " << c.index;
        EXPECT_EQ(world().clock().timeScale(), 0.0f);
        EXPECT_GT(life(world()), 0.0f);
        if (c.index <= 6) {
            EXPECT_TRUE(active("Chase/Garage/EnemyRobots"));
            frames(1);
            EXPECT_EQ(find(kCar), nullptr) << "the chased car is gone into the garage";
            EXPECT_EQ(text("Chase/ChaseUI/GaragePanel/Body"), " Transform into robot form and Eliminate the Enemy Robots  ");
        } else {
            EXPECT_FALSE(active("Level/HUD/Minimap"));
            EXPECT_FALSE(active("Level/Controls/CarControls/CarCanvas"));
        }
    }
}

TEST_F(ChaseLevelsTest, ACarShotDownOnTheWayNeverReachesTheHideout) {
    load(7);
    startPlaying();
    getawayToThePanel(*this, world());
    click(kChaseContinue);
    gameSeconds(5.0);
    Image& bar = *at(kLifeBar).get<Image>();
    bar.setFillAmount(0.0f);  // as twenty shells would
    frames(1);
    EXPECT_TRUE(active("Level/Panels/completepanel"));
    const Vec3 stopped = at(kCar).position();
    frames(60 * 40);
    EXPECT_FALSE(active("Level/Panels/Failpanel"));
    EXPECT_EQ(at(kCar).position(), stopped);
}

}  // namespace
}  // namespace mc::test
