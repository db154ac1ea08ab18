// Level 2's flying horse: the Fly button hands the lion to its flying stick, the climb button lifts
// it at fifteen units a second, the stick flies it on, and landing gives the ground back.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/physics/CharacterMotor.h"

namespace mc::test {
namespace {

constexpr const char* kBody = "Level/Controls/LionControls/LionBody";
constexpr const char* kFly = "Level/Controls/LionControls/Lionflyjoystick";

// Brings level 2 to the point where the lion can be controlled: loads it, dismisses the panels in
// front of it and keeps the body for the tests to measure.
class FlightTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        load(2);
        frames(2);
        click("Level/Panels/Instructionpanel/Continue");
        // The tip may be absent or hidden, so it is dismissed only when it is showing; a click
        // that finds no target would fail the setup.
        if (Object* tip = world().findPath("Level/Panels/LionControlInstruction"); tip && tip->activeSelf())
            click("Level/Panels/LionControlInstruction/Continue");
        frames(10);
        body = world().findPath(kBody);
        ASSERT_NE(body, nullptr);
    }
    // A failed assertion here ends only this helper; the calling test carries on with its next
    // line.
    void click(const std::string& path) {
        Object* o = world().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(world().ui().click(*o)) << path;
    }
    // Sends press and release separately, so a button can stay held while game time runs between
    // the two calls.
    void pointer(const std::string& path, bool down) {
        Object* o = world().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(down ? world().ui().pointerDown(*o) : world().ui().pointerUp(*o)) << path;
    }
    Object* body = nullptr;
};

TEST_F(FlightTest, TheClimbButtonLiftsTheHorseAndItStaysUpUntilItLands) {
    // Read before take-off, as the baseline for both the climb and the landing.
    const float ground = body->position().y;
    click("Level/Controls/LionControls/LionCanvas/Fly");
    ASSERT_TRUE(world().findPath(kFly)->activeInHierarchy());
    pointer(std::string(kFly) + "/FlyCanvas/Climb", true);
    gameSeconds(1.0);
    pointer(std::string(kFly) + "/FlyCanvas/Climb", false);
    // One second held at 15 units a second gives 15, so 14.5 to 15.5 passes.
    EXPECT_NEAR(body->position().y - ground, 15.0f, 0.5f);
    EXPECT_GT(body->position().z, 4.0f) << "drifting forward while climbing";
    const float up = body->position().y;
    gameSeconds(1.0);
    EXPECT_NEAR(body->position().y, up, 1e-3f) << "no gravity in flight";

    // The stick flies it on, level.
    world().input().setAxis("Vertical", 1.0f);
    const Vec3 from = body->position();
    gameSeconds(0.5);
    world().input().setAxis("Vertical", 0.0f);
    // Measured over x and z only, so neither heading nor height matters; over 3 units in half a
    // second means averaging above 6 a second.
    EXPECT_GT(glm::length(Vec2(body->position().x, body->position().z) - Vec2(from.x, from.z)), 3.0f);

    click("Level/Controls/LionControls/LionCanvas/Land");
    EXPECT_FALSE(world().findPath(kFly)->activeInHierarchy());
    EXPECT_TRUE(body->get<CharacterMotor>()->enabled());
    gameSeconds(4.0);
    EXPECT_NEAR(body->position().y, ground, 0.1f) << "back on the street";
}

}  // namespace
}  // namespace mc::test
