// The special moves: the roars, the robot's stunt, jump, kick and grab, their locks and closing
// sequences, and how overlapping moves share the joysticks' clip lock.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/GameFixture.h"
#include "game/control/joystick.h"
#include "game/control/joystickmouse.h"
#include "game/frontend/MainmenuScript.h"
#include "game/weapons/GrableScript.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/physics/CharacterMover.h"

namespace mc::test {
namespace {

const std::string kLion = "Level/Controls/LionControls/LionBody";
const std::string kRobot = "Level/Controls/RobotControls/RobotBody";

class MovesTest : public GameFixture {
protected:
    /// Level 2 playing in the robot form (its tip already seen), at quarter-second frames.
    void playAsRobot() {
        // With the tip stored as seen, changing form does not open it; an open tip would stop the
        // clock that these tests measure by.
        store.setInt(game::keys::RobotControllerTip, 1);
        load(2);
        startPlaying();
        // Sets the form number directly instead of pressing the button, which skips the slowed
        // transformation. The director's frame routine then switches the controls during the
        // frames below.
        game::MainmenuScript::MorvikINT = game::forms::Robot;
        frames(4, kQuarter);  // the robot settles on the ground
        ASSERT_TRUE(active(level::RobotControls));
    }
    // The clip lock exists twice, once in each joystick class. Every read through this helper also
    // checks that the two agree, so a move that sets or clears only one of them fails the test.
    bool joyR() const {
        EXPECT_EQ(game::joystick::joyR, game::joystickmouse::joyR);
        return game::joystick::joyR;
    }
    CharacterMover& mover(const std::string& body) { return *at(body).get<CharacterMover>(); }
    ClipPlayer& clips(const std::string& body) { return *at(body).get<ClipPlayer>(); }
    game::Genral& g() { return director(); }
};

TEST_F(MovesTest, TheJumpLiftsTheRobotFifteenUnitsOverOneAndAHalfSecondsWithItsMoverOff) {
    playAsRobot();
    const float ground = at(kRobot).position().y;
    g().RobotJump();
    EXPECT_TRUE(clips(kRobot).isPlaying("jumpup"));
    // Five quarter-second frames reach 1.25 s, still inside the lift of 1.5 s. Fifteen units in
    // that time is 10 units a second, or 2.5 a frame, so the sixth frame completes the height.
    for (int i = 0; i < 5; ++i) {
        frames(1, kQuarter);
        EXPECT_FALSE(mover(kRobot).enabled()) << "frame " << i;
        EXPECT_TRUE(joyR());
    }
    frames(1, kQuarter);  // 1.5 s: the lift ends, the mover comes back
    EXPECT_FALSE(g().Jumpbool);
    EXPECT_NEAR(at(kRobot).position().y - ground, 15.0f, 1e-3f);
    EXPECT_TRUE(mover(kRobot).enabled());
    EXPECT_TRUE(clips(kRobot).isPlaying("jumpdown"));
    // The button lock outlasts the lift: the closing sequence has yet to run.
    EXPECT_TRUE(g().jumpbuttonoff);
}

TEST_F(MovesTest, TheJumpCannotBeRestartedUntilItsClosingSequenceEnds) {
    playAsRobot();
    g().RobotJump();
    frames(4, kQuarter);  // 1 s in
    // Pressed at 1 s of a lift that ends at 1.5 s. Had it restarted the lift, Jumpbool would still
    // be set at the check two frames later.
    g().RobotJump();
    frames(2, kQuarter);
    EXPECT_FALSE(g().Jumpbool) << "the second press did not extend the lift";
    frames(2, kQuarter);  // 2 s: the idle clip and the joysticks are back
    EXPECT_FALSE(joyR());
    EXPECT_TRUE(clips(kRobot).isPlaying("idle"));
    EXPECT_TRUE(g().jumpbuttonoff);
    // At 2 s the joysticks are free but the button is still locked, so this press must not start a
    // lift. The lock opens only at 2.5 s.
    g().RobotJump();
    EXPECT_FALSE(g().Jumpbool);
    frames(2, kQuarter);  // 2.5 s: unlocked
    EXPECT_FALSE(g().jumpbuttonoff);
    g().RobotJump();
    EXPECT_TRUE(g().Jumpbool);
}

TEST_F(MovesTest, TheKickIsLockedForTwoSeconds) {
    playAsRobot();
    g().RobotKick();
    EXPECT_FALSE(mover(kRobot).enabled());
    EXPECT_TRUE(clips(kRobot).isPlaying("kick"));
    frames(4, kQuarter);
    EXPECT_TRUE(active(kRobot + "/PowerCube"));
    g().RobotKick();  // locked: no second closing sequence
    // Seven frames since the first press make 1.75 s, just short of the end; the eighth brings it
    // to 2 s.
    frames(3, kQuarter);
    EXPECT_TRUE(g().kickbool);
    frames(1, kQuarter);  // 2 s
    EXPECT_FALSE(g().kickbool);
    EXPECT_FALSE(g().kickbuttonoff);
    EXPECT_FALSE(joyR());
    EXPECT_TRUE(mover(kRobot).enabled());
    EXPECT_FALSE(active(kRobot + "/PowerCube"));
    // Runs on to 4 s, past the 3 s at which a two-second sequence begun by the press at 1 s would
    // have closed.
    frames(8, kQuarter);
    EXPECT_FALSE(g().kickbool) << "the locked press started nothing";
}

TEST_F(MovesTest, PressingTheRoarAgainEndsItAtTheFirstPressesTime) {
    store.setInt(game::keys::LionControllerTip, 1);
    load(2);
    startPlaying();
    g().LionRoar();
    EXPECT_FALSE(mover(kLion).enabled());
    // The mover goes off in the press itself, while the clip and the particles are checked after a
    // frame has run.
    frames(1, kQuarter);
    EXPECT_TRUE(clips(kLion).isPlaying("Attack01"));
    EXPECT_TRUE(active(kLion + "/RoringParticle"));
    frames(3, kQuarter);
    g().LionRoar();  // 1 s after the first
    // Nine frames since the first press make 2.25 s, so the roar of 2.5 s is still on.
    frames(5, kQuarter);
    EXPECT_TRUE(g().Roaring);
    frames(5, kQuarter);  // 2.5 s after the first press
    EXPECT_FALSE(g().Roaring);
    EXPECT_TRUE(mover(kLion).enabled());
    EXPECT_TRUE(clips(kLion).isPlaying("idle"));
    EXPECT_FALSE(active(kLion + "/RoringParticle"));
    EXPECT_FALSE(active(kLion + "/PowerCube2"));
    EXPECT_FALSE(joyR());
}

TEST_F(MovesTest, OverlappingMovesClearTheLockWhenTheFirstEndsAndTheOtherSetsItAgain) {
    playAsRobot();
    g().RobotKick();
    frames(1, kQuarter);
    g().RobotStunt();
    // The stunt's closing sequence ends in some frame, after that frame's effects.
    for (int guard = 0; g().CharcterStuntbool; ++guard) {
        ASSERT_LT(guard, 8);
        EXPECT_TRUE(joyR());
        frames(1, kQuarter);
    }
    // The kick began one frame before the stunt and is still running, so the stunt has ended
    // first.
    EXPECT_TRUE(g().kickbool);
    // The lock is one shared flag, not a count of running moves, so the stunt's end clears it for
    // the kick as well. It stays clear until the kick's next frame effect.
    EXPECT_FALSE(joyR());
    EXPECT_TRUE(mover(kRobot).enabled()) << "the stunt gives the mover back although the kick runs";
    frames(1, kQuarter);
    EXPECT_TRUE(joyR()) << "the kick's frame effect sets the lock again";
}

TEST_F(MovesTest, TheGrabHoldsTheClipsForOnePointTwoSecondsThenAttaches) {
    playAsRobot();
    g().Grabing();
    EXPECT_TRUE(joyR());
    EXPECT_TRUE(clips(kRobot).isPlaying("grabthrow"));
    EXPECT_TRUE(active(kRobot + "/StuntParticle"));
    // Four frames are 1 s, below the 1.2 s of the hold. The fifth reaches 1.25 s and is the first
    // frame past it.
    frames(4, kQuarter);
    EXPECT_FALSE(game::GrableScript::GRABB);
    frames(1, kQuarter);
    EXPECT_TRUE(game::GrableScript::GRABB);
    EXPECT_FALSE(joyR());
    EXPECT_FALSE(active(kRobot + "/StuntParticle"));
}

TEST_F(MovesTest, APausedMoveKeepsItsFlagAndItsClip) {
    playAsRobot();
    g().RobotStunt();
    frames(1, kQuarter);
    click(level::PauseButton);
    // Five seconds of frames, far more than the stunt needs when the clock runs, as the next test
    // shows it over after two.
    frames(20, kQuarter);
    EXPECT_TRUE(g().CharcterStuntbool);
    EXPECT_TRUE(clips(kRobot).isPlaying("stunt"));
    EXPECT_TRUE(joyR());
}

TEST_F(MovesTest, AMoveHidesTheToggleUntilToggleSound) {
    playAsRobot();
    g().RobotStunt();
    frames(8, kQuarter);
    EXPECT_FALSE(g().CharcterStuntbool);
    EXPECT_FALSE(active("Level/Sounds/Toggle"));
    click("Level/HUD/WindOn");
    EXPECT_TRUE(active("Level/Sounds/Toggle"));
}

// A move cut short by leaving the level: its closing sequence never runs, and the next level
// must not inherit its clip lock.
struct CutShortCase {
    // `move` is a key of the method table in the test. `leaving` is "Restart", "Next" or "skip";
    // any other text takes the way through the main menu.
    const char* move;
    const char* leaving;
};

void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.move << " then " << c.leaving; }

class MoveCutShortTest : public MovesTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(MoveCutShortTest, TheNextLevelStartsWithTheClipLockOff) {
    const CutShortCase c = GetParam();
    const std::string move = c.move;
    const std::string leaving = c.leaving;
    // Every move except the two roars belongs to the robot, so the level has to be in that form
    // before the move is called.
    const bool robot = move != "LionRoar" && move != "LionRoar2";
    // Stored for the level that follows: with the lion's tip already seen, continuing the
    // instructions is enough to set the clock running there.
    store.setInt(game::keys::LionControllerTip, 1);
    if (robot) {
        playAsRobot();
    } else {
        load(2);
        startPlaying();
    }
    using Move = void (game::Genral::*)();
    // Maps the names to member functions of the director. A misspelt name makes `at` throw, so a
    // wrong case cannot pass unnoticed.
    const std::map<std::string, Move> moves = {
        {"LionRoar", &game::Genral::LionRoar}, {"LionRoar2", &game::Genral::LionRoar2},
        {"RobotStunt", &game::Genral::RobotStunt}, {"RobotJump", &game::Genral::RobotJump},
        {"RobotKick", &game::Genral::RobotKick}, {"Grabing", &game::Genral::Grabing}};
    (g().*moves.at(move))();
    frames(1, kQuarter);
    // The lock must be on when the level is left, otherwise finding it off afterwards would prove
    // nothing.
    ASSERT_TRUE(joyR());

    int expectedIndex = 2;
    if (leaving == "Restart") {
        click(level::PauseButton);
        click(level::PauseRestart);
    } else if (leaving == "Next") {
        // Opens the completion panel by hand, so no enemies have to be beaten to reach its Next
        // button.
        at(level::completepanel).setActive(true);
        click(level::Next);
        expectedIndex = 3;
    } else if (leaving == "skip") {
        click(level::PauseButton);
        click(level::SkipLevel);
        world().deliverReward();
        frames(1);  // the skip happens in the director's next frame
        expectedIndex = 3;
    } else {
        click(level::PauseButton);
        click(level::PauseMenu);
        frames(1);
        ASSERT_EQ(world().scenes().loadedIndex(), 1);
        // The menu only has to be passed through, so level 4 is loaded directly and not chosen
        // there.
        world().scenes().load(4);
        expectedIndex = 4;
    }
    frames(1);  // the scene changes at the end of this frame
    ASSERT_EQ(world().scenes().loadedIndex(), expectedIndex);
    frames(1);  // the new level starts
    EXPECT_FALSE(joyR());

    // The lion's stick plays its walk clip again as soon as a finger pushes it.
    click(level::InstructionContinue);
    const Vec2 knob{192.0f, 180.0f};
    // The finger must first go down on the knob and then move under the same id 1, so that the
    // drag of 100 pixels is one continued touch.
    world().input().setTouches({Touch{1, TouchPhase::Began, knob}});
    frames(2);
    world().input().setTouches({Touch{1, TouchPhase::Moved, knob + Vec2{0.0f, 100.0f}}});
    frames(4);
    EXPECT_TRUE(clips(kLion).isPlaying("walk"));
    // Lifts the finger before the test ends, because the joystick keeps its touched state in a
    // static member.
    world().input().setTouches({});
    frames(1);
}

// A selection, not every pairing: LionRoar is cut short in all four ways, each other move in one.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveCutShortTest,
    ::testing::Values(CutShortCase{"LionRoar", "Restart"}, CutShortCase{"LionRoar", "Next"},
                      CutShortCase{"LionRoar", "skip"}, CutShortCase{"LionRoar", "Mainmenu"},
                      CutShortCase{"LionRoar2", "Restart"}, CutShortCase{"RobotStunt", "Restart"},
                      CutShortCase{"RobotJump", "Next"}, CutShortCase{"RobotKick", "skip"},
                      CutShortCase{"Grabing", "Restart"}));

}  // namespace
}  // namespace mc::test
