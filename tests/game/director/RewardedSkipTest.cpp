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

TEST_F(RewardedSkipTest, ASceneNameWithoutALeadingDigitSkipsToNoSceneAndStays) {
    // "L" is level 28: the skip stores 29 and asks for scene "29", which the list does not hold.
    ContentFolder content({"boot", "menu", "L"});
    startWorld(content.dir());
    load("L");
    startPlaying();
    world().deliverReward();
    ::testing::internal::CaptureStderr();
    frames(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'29'"), std::string::npos) << err;
    EXPECT_EQ(world().scenes().activeName(), "L");
    EXPECT_EQ(store.getInt(game::keys::Level), 29);
    EXPECT_FALSE(director().rewardfzool) << "the skip is not tried again every frame";

    frames(3);
    EXPECT_EQ(world().scenes().activeName(), "L");
    EXPECT_EQ(world().clock().timeScale(), 1.0f) << "the level plays on";
}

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
