// Taps on a level's screen reach only what is drawn on top: while the instruction panel or a tip is
// shown, the transformation, move and pause buttons beneath it press nothing; once the player has
// continued they press again, and the stick still follows a finger on its knob.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/control/joystick.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"

namespace mc::test {
namespace {

constexpr const char* kToRobot = "Level/Controls/LionControls/LionCanvas/ToRobot";
constexpr const char* kToCar = "Level/Controls/LionControls/LionCanvas/ToCar";
constexpr const char* kRoar = "Level/Controls/LionControls/LionCanvas/Roar";
constexpr const char* kRoar2 = "Level/Controls/LionControls/LionCanvas/Roar2";
constexpr const char* kRobotToLion = "Level/Controls/RobotControls/RobotCanvas/ToLion";
constexpr const char* kRobotTip = "Level/Panels/RobotControlInstruction";
constexpr const char* kRobotTipContinue = "Level/Panels/RobotControlInstruction/Continue";

class PanelTouchTest : public GameFixture {
protected:
    /// The centre of the user-interface object at `path`, in screen pixels.
    Vec2 centreOf(const std::string& path) {
        const ScreenRect r = world().ui().rectOf(at(path));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    /// A finger goes down at `p` and comes up there, a frame each, then the screen is free.
    void tap(Vec2 p) {
        world().input().setTouches({Touch{5, TouchPhase::Began, p}});
        frames(1);
        world().input().setTouches({Touch{5, TouchPhase::Ended, p}});
        frames(1);
        world().input().setTouches({});
        frames(1);
    }
    void tap(const std::string& path) { tap(centreOf(path)); }

    /// Taps every lion button and the pause button, and expects that none of them did anything.
    void expectLionButtonsPressNothing() {
        const float scale = world().clock().timeScale();
        for (const char* path : {kToRobot, kToCar, kRoar, kRoar2, level::PauseButton}) {
            SCOPED_TRACE(path);
            tap(path);
            EXPECT_EQ(world().clock().timeScale(), scale);
            EXPECT_FALSE(director().Roaring);
            EXPECT_FALSE(director().Roaring2);
            EXPECT_FALSE(game::joystick::joyR);
            EXPECT_FALSE(director().Transformation->activeSelf());
            EXPECT_FALSE(active(level::pausepanel));
        }
        EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Lion);
    }
};

TEST_F(PanelTouchTest, BehindTheInstructionPanelAndTheLionTipNothingIsPressed) {
    load(2);
    frames(1);
    ASSERT_TRUE(active(level::Instructionpanel));
    expectLionButtonsPressNothing();
    EXPECT_TRUE(active(level::Instructionpanel));

    tap(level::InstructionContinue);
    ASSERT_TRUE(active(level::LionTip));
    expectLionButtonsPressNothing();
    EXPECT_TRUE(active(level::LionTip));

    tap(level::LionTipContinue);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    tap(kRoar);
    EXPECT_TRUE(director().Roaring);
}

TEST_F(PanelTouchTest, AfterContinuingTheTransformationButtonPresses) {
    load(2);
    startPlaying();
    tap(kToRobot);
    EXPECT_EQ(world().clock().timeScale(), 0.2f);
    EXPECT_TRUE(director().Transformation->activeSelf());
}

TEST_F(PanelTouchTest, BehindTheRobotTipTheRobotButtonsPressNothing) {
    load(2);
    startPlaying();
    tap(kToRobot);
    for (int guard = 0; !active(kRobotTip); ++guard) {
        ASSERT_LT(guard, 1000) << "the robot tip never showed";
        frames(1);
    }
    ASSERT_EQ(world().clock().timeScale(), 0.0f);
    tap(kRobotToLion);
    EXPECT_EQ(game::MainmenuScript::MorvikINT, game::forms::Robot);
    EXPECT_FALSE(director().Transformation->activeSelf());
    EXPECT_TRUE(active(kRobotTip));

    tap(kRobotTipContinue);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    tap(kRobotToLion);
    EXPECT_TRUE(director().Transformation->activeSelf());
}

TEST_F(PanelTouchTest, AFingerOnTheKnobMovesTheStickOnlyOnceThePanelIsGone) {
    load(2);
    frames(1);
    const ScreenElement& knob = *at(level::LionJoystick).get<ScreenElement>();
    const ScreenRect r = knob.rect(world().input().screenWidth(), world().input().screenHeight());
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // The knob sits under no button or graphic of the level.
    EXPECT_EQ(world().ui().graphicAt(centre), &at(level::Instructionpanel));

    world().input().setTouches({Touch{6, TouchPhase::Began, centre}});
    frames(3);
    EXPECT_FALSE(game::joystick::isJoyStickTouched) << "the stick moved behind the instruction panel";
    world().input().setTouches({});
    frames(1);

    click(level::InstructionContinue);
    click(level::LionTipContinue);
    EXPECT_EQ(world().ui().graphicAt(centre), nullptr);
    world().input().setTouches({Touch{6, TouchPhase::Began, centre}});
    frames(3);
    EXPECT_TRUE(game::joystick::isJoyStickTouched);
    world().input().setTouches({});
    frames(1);
    EXPECT_FALSE(game::joystick::isJoyStickTouched);
}

}  // namespace
}  // namespace mc::test
