// Leaving the instruction panel: the lion tip the first time (once per installation), play
// directly afterwards.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/state/Vocabulary.h"

namespace mc::test {
namespace {

using InstructionsTest = GameFixture;

// The first Continue only swaps one panel for another. Play starts, and the key is written, at the
// tip's own Continue, so a player who quits while the tip is up will see it again.
TEST_F(InstructionsTest, TheFirstContinueShowsTheLionTipWithTheClockStillStopped) {
    load(2);
    frames(1);
    click(level::InstructionContinue);
    EXPECT_TRUE(active(level::LionTip));
    EXPECT_FALSE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_FALSE(active(level::Minimap));
    EXPECT_FALSE(store.hasKey(game::keys::LionControllerTip));

    click(level::LionTipContinue);
    EXPECT_EQ(store.getInt(game::keys::LionControllerTip), 1);
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_TRUE(active(level::Minimap));
}

TEST_F(InstructionsTest, OnceTheTipIsAcknowledgedContinueStartsPlayAtOnce) {
    // Stored before loading, as it would be from an earlier run of the game.
    store.setInt(game::keys::LionControllerTip, 1);
    load(2);
    frames(1);
    click(level::InstructionContinue);
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_FALSE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_TRUE(active(level::Minimap));
}

class UnexpectedTipValueTest : public GameFixture, public ::testing::WithParamInterface<int> {};

// Only 0 (or no value) leads to the tip and only 1 leads to play. With another value the panel
// stays up and the clock stays stopped.
TEST_P(UnexpectedTipValueTest, ContinueDoesNothing) {
    store.setInt(game::keys::LionControllerTip, GetParam());
    load(2);
    frames(1);
    // Taken after loading and the first frame, so the comparison covers just the click. Equal
    // sizes mean that it caused no traced event at all; otherwise the last event is printed.
    const auto before = trace.size();
    click(level::InstructionContinue);
    EXPECT_TRUE(active(level::Instructionpanel));
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_FALSE(active(level::Minimap));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(trace.size(), before) << trace.back().dump();
}

INSTANTIATE_TEST_SUITE_P(OtherThanZeroOrOne, UnexpectedTipValueTest, ::testing::Values(2, -1, 7));

TEST_F(InstructionsTest, TheTipShowsOnceAcrossTwoRunsOnTheSameStoreFile) {
    TempDir dir;
    const auto file = dir / "store.json";

    // First run of the game: the tip shows and is acknowledged.
    useStoreFile(file);
    load(2);
    frames(1);
    click(level::InstructionContinue);
    ASSERT_TRUE(active(level::LionTip));
    click(level::LionTipContinue);

    // Second run: a new world on a store read back from the same file.
    useStoreFile(file);
    ASSERT_EQ(store.getInt(game::keys::LionControllerTip), 1);
    // Another level than in the first run, which shows that the acknowledgement is not kept per
    // level.
    load(3);
    frames(1);
    click(level::InstructionContinue);
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

TEST_F(InstructionsTest, RestartingTheLevelShowsTheInstructionsAgainButNotTheTip) {
    load(2);
    startPlaying();
    click(level::PauseButton);
    click(level::PauseRestart);
    // The restart needs frames to take effect before the new scene's panel can be checked.
    frames(2);
    ASSERT_TRUE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    click(level::InstructionContinue);
    // The scene is rebuilt by the restart but the store is not, so the tip acknowledged on the way
    // into play stays acknowledged.
    EXPECT_FALSE(active(level::LionTip));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace mc::test
