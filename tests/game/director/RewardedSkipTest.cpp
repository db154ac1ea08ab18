// The rewarded skip: a video watched to the end loads the next level by name and stores progress,
// without the completion panel.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/state/Vocabulary.h"

namespace mc::test {
namespace {

using RewardedSkipTest = GameFixture;

struct SkipCase {
    const char* from;
    int storedBefore;  // 0: nothing stored
    const char* to;
    int storedAfter;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << "\"" << c.from << "\" with Level " << c.storedBefore << " -> \"" << c.to << "\" with Level " << c.storedAfter;
}

class SkipFromLevelTest : public GameFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipFromLevelTest, LoadsTheNextLevelByNameAndRaisesTheProgress) {
    const SkipCase c = GetParam();
    if (c.storedBefore > 0) store.setInt(game::keys::Level, c.storedBefore);
    load(std::string(c.from));
    startPlaying();
    // The skip button sits on the pause panel: the video plays while the clock is stopped.
    click(level::PauseButton);
    click(level::SkipLevel);
    ASSERT_EQ(ads.shown, std::vector<int>{4});

    world().deliverReward();  // the advertising service: watched to the end
    EXPECT_TRUE(director().rewardfzool);
    EXPECT_EQ(world().scenes().activeName(), c.from) << "the skip happens in the next frame";
    frames(1);
    EXPECT_EQ(world().scenes().activeName(), c.to);
    EXPECT_EQ(store.getInt(game::keys::Level), c.storedAfter);
    EXPECT_EQ(tracedFor("activated", level::completepanel), 0);
    frames(1);
    EXPECT_TRUE(active(level::Instructionpanel)) << "the next level starts as any level does";
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipFromLevelTest,
                         ::testing::Values(SkipCase{"5", 0, "6", 6}, SkipCase{"5", 6, "6", 6},
                                           SkipCase{"5", 9, "6", 9}, SkipCase{"7", 2, "8", 8},
                                           SkipCase{"10", 0, "11", 11}, SkipCase{"2", 3, "3", 3}));

struct PastTheLastCase {
    const char* from;
    int storedBefore;  // 0: nothing stored
    int storedAfter;
};

class SkipPastTheLastLevelTest : public GameFixture, public ::testing::WithParamInterface<PastTheLastCase> {};

TEST_P(SkipPastTheLastLevelTest, LeadsToTheMainMenuAndStoresTheLevelAsDone) {
    const PastTheLastCase c = GetParam();
    // "L" is level 28, past the last level too.
    ContentFolder content({"boot", "menu", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "L"});
    startWorld(content.dir());
    if (c.storedBefore > 0) store.setInt(game::keys::Level, c.storedBefore);
    load(std::string(c.from));
    startPlaying();
    click(level::PauseButton);
    click(level::SkipLevel);
    world().deliverReward();
    frames(1);
    EXPECT_EQ(world().scenes().loadedIndex(), 1);
    EXPECT_EQ(world().scenes().activeName(), "menu");
    EXPECT_EQ(store.getInt(game::keys::Level), c.storedAfter);
    EXPECT_EQ(tracedFor("activated", level::completepanel), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipPastTheLastLevelTest,
                         ::testing::Values(PastTheLastCase{"11", 0, 12}, PastTheLastCase{"11", 12, 12},
                                           PastTheLastCase{"11", 7, 12}, PastTheLastCase{"L", 0, 29}));

TEST_F(RewardedSkipTest, ARewardOutsideALevelChangesNothing) {
    load(1);
    frames(1);
    world().deliverReward();
    frames(2);
    EXPECT_EQ(world().scenes().activeName(), "menu");
    EXPECT_FALSE(store.hasKey(game::keys::Level));
}

}  // namespace
}  // namespace mc::test
