// Completion by the kill table: exact rows, the 3 s wait on the game clock, one completion only,
// and the progress value.
#include <gtest/gtest.h>

#include <tuple>

#include "game/GameFixture.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/state/Vocabulary.h"

namespace mc::test {
namespace {

struct Row {
    int index;
    int basicAI2;
    int enemyPuch;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << "index " << r.index << " (" << r.basicAI2 << ", " << r.enemyPuch << ")";
}

// The winning kills of every gameplay level.
const Row kRows[] = {{2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 3},
                     {7, 2, 3}, {8, 2, 4}, {9, 2, 4}, {10, 2, 4}, {11, 2, 4}};

class CompletionTest : public GameFixture {
protected:
    void setKills(int basicAI2, int enemyPuch) {
        game::BasicAI2::counter = basicAI2;
        game::EnemyPuch::counter = enemyPuch;
    }
    // Plays `index` and sets its winning kills; the frame that sees them starts the completion.
    void playAndMatch(int index, int basicAI2, int enemyPuch) {
        load(index);
        startPlaying();
        setKills(basicAI2, enemyPuch);
        frames(1, kQuarter);
    }
    // How often the progress value was written.
    std::size_t levelWrites() const {
        std::size_t n = 0;
        for (const auto& l : traced("store_written")) n += l["key"] == "Level";
        return n;
    }
};

enum class Kills { Exact, OneMoreEnemyPuch, OneMoreBasicAI2, OneFewerEnemyPuch };

void PrintTo(Kills k, std::ostream* os) {
    const char* kinds[] = {"exact", "one more EnemyPuch", "one more BasicAI2", "one fewer EnemyPuch"};
    *os << kinds[static_cast<int>(k)];
}

class KillTableTest : public CompletionTest, public ::testing::WithParamInterface<std::tuple<Row, Kills>> {};

TEST_P(KillTableTest, OnlyTheExactRowOfTheLoadedLevelCompletesIt) {
    const auto [row, kills] = GetParam();
    int basic = row.basicAI2, puch = row.enemyPuch;
    if (kills == Kills::OneMoreEnemyPuch) ++puch;
    if (kills == Kills::OneMoreBasicAI2) ++basic;
    if (kills == Kills::OneFewerEnemyPuch) --puch;
    playAndMatch(row.index, basic, puch);
    gameSeconds(3.0, kQuarter);

    const bool completes = kills == Kills::Exact;
    EXPECT_EQ(active(level::completepanel), completes);
    EXPECT_EQ(active(level::PauseButton), !completes);
    EXPECT_EQ(store.hasKey(game::keys::Level), completes);
    if (!completes) {
        gameSeconds(5.0, kQuarter);
        EXPECT_FALSE(active(level::completepanel));
    }
}

std::string killCaseName(const ::testing::TestParamInfo<std::tuple<Row, Kills>>& info) {
    const char* kinds[] = {"Exact", "OneMoreEnemyPuch", "OneMoreBasicAI2", "OneFewerEnemyPuch"};
    return "Index" + std::to_string(std::get<0>(info.param).index) + "_" +
           kinds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryRow, KillTableTest,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::Values(Kills::Exact, Kills::OneMoreEnemyPuch,
                                                              Kills::OneMoreBasicAI2, Kills::OneFewerEnemyPuch)),
                         killCaseName);

TEST_F(CompletionTest, TheMenuAndTheBootSceneHaveNoRow) {
    // Outside the levels there is no director, and the counters decide nothing.
    setKills(1, 2);
    load(1);
    frames(10, kQuarter);
    EXPECT_EQ(find(level::Director), nullptr);
    EXPECT_FALSE(store.hasKey(game::keys::Level));
}

TEST_F(CompletionTest, ThePauseButtonGoesAtOnceAndThePanelComesAfterThreeSecondsOfGameClock) {
    playAndMatch(2, 1, 2);
    game::EnmyLife::Counter = 4;  // kills during the wait count for nothing
    EXPECT_FALSE(active(level::PauseButton));
    EXPECT_FALSE(active(level::completepanel));

    frames(11, kQuarter);  // 2.75 s
    EXPECT_FALSE(active(level::completepanel));
    EXPECT_TRUE(active(level::LionCanvas));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);

    frames(1, kQuarter);  // 3 s
    EXPECT_TRUE(active(level::completepanel));
    EXPECT_FALSE(active(level::LionCanvas));
    EXPECT_FALSE(active(level::RobotCanvas));
    EXPECT_FALSE(active(level::CarCanvas));
    EXPECT_FALSE(active(level::Minimap));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(world().audio().paused());
    EXPECT_EQ(game::BasicAI2::counter, 0) << "the reset ends the match";
    EXPECT_EQ(game::EnemyPuch::counter, 2);
    EXPECT_EQ(game::EnmyLife::Counter, 0);
    EXPECT_EQ(store.getInt(game::keys::Level), 3);
}

TEST_F(CompletionTest, ASlowerClockStretchesTheWait) {
    playAndMatch(7, 2, 3);
    world().clock().setTimeScale(0.2f);  // as during a transformation
    frames(59, kQuarter);                // 14.75 s of real time, 2.95 s of game clock
    EXPECT_FALSE(active(level::completepanel));
    frames(1, kQuarter);
    EXPECT_TRUE(active(level::completepanel));
}

TEST_F(CompletionTest, ARowMatchedWhilePausedWaitsUntilTheClockRuns) {
    load(5);
    startPlaying();
    click(level::PauseButton);
    setKills(2, 2);
    frames(1, kQuarter);
    EXPECT_FALSE(active(level::PauseButton)) << "the completion has started";
    frames(40, kQuarter);  // ten seconds of real time, none of game clock
    EXPECT_FALSE(active(level::completepanel));
    EXPECT_FALSE(store.hasKey(game::keys::Level));

    click(level::Resume);
    frames(11, kQuarter);
    EXPECT_FALSE(active(level::completepanel));
    frames(1, kQuarter);
    EXPECT_TRUE(active(level::completepanel));
    EXPECT_EQ(store.getInt(game::keys::Level), 6);
}

TEST_F(CompletionTest, OnlyOneCompletionRunsThoughOneStartsEveryFrameOfTheMatch) {
    playAndMatch(4, 2, 2);
    gameSeconds(3.0, kQuarter);
    ASSERT_TRUE(active(level::completepanel));

    // Any later completion still waiting would show the panel again once the clock runs.
    at(level::completepanel).setActive(false);
    world().clock().setTimeScale(1.0f);
    setKills(7, 7);
    gameSeconds(5.0, kQuarter);
    EXPECT_FALSE(active(level::completepanel));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_EQ(levelWrites(), 1u);
    EXPECT_EQ(tracedFor("activated", level::completepanel), 1);
}

// Completing level 3: the stored progress before, and after.
class ProgressTest : public CompletionTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ProgressTest, CompletingRaisesLevelToOneMoreThanTheLevelNumberOnly) {
    const auto [before, after] = GetParam();
    if (before > 0) store.setInt(game::keys::Level, before);
    trace.clear();
    playAndMatch(3, 1, 2);
    gameSeconds(3.0, kQuarter);
    ASSERT_TRUE(active(level::completepanel));
    EXPECT_EQ(store.getInt(game::keys::Level), after);
    EXPECT_EQ(levelWrites(), before == after ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Level3, ProgressTest,
                         ::testing::Values(std::pair{0, 4}, std::pair{2, 4}, std::pair{3, 4}, std::pair{4, 4},
                                           std::pair{7, 7}));

TEST_F(CompletionTest, TheCompletionPanelLeadsToTheNextLevel) {
    playAndMatch(10, 2, 4);
    gameSeconds(3.0, kQuarter);
    ASSERT_TRUE(active(level::completepanel));
    EXPECT_EQ(store.getInt(game::keys::Level), 11) << "level \"10\" is level ten";
    click(level::Next);
    frames(1);
    EXPECT_EQ(world().scenes().activeName(), "11");
    frames(1);
    EXPECT_TRUE(active(level::PauseButton));
    EXPECT_FALSE(active(level::completepanel));
}

// A proving ground off the scene list: one kill of each kind wins it, and nothing is stored, since
// its name is no level number.
TEST_F(CompletionTest, AProvingGroundCompletesWithOneOfEachKindAndStoresNothing) {
    store.setInt(game::keys::Level, 3);
    trace.clear();
    load("range");
    frames(2);  // the proving ground starts with the clock running
    setKills(1, 1);
    frames(1, kQuarter);
    gameSeconds(3.0, kQuarter);
    ASSERT_TRUE(active(level::completepanel));
    EXPECT_EQ(store.getInt(game::keys::Level), 3);
    EXPECT_EQ(levelWrites(), 0u);
    click(level::Next);
    frames(1);
    EXPECT_EQ(world().scenes().loadedIndex(), game::scenes::MainMenu);
}

TEST_F(CompletionTest, AProvingGroundRestartsItself) {
    load("range");
    frames(2);  // the proving ground starts with the clock running
    click(level::PauseButton);
    frames(1);
    click(level::PauseRestart);
    frames(2);
    EXPECT_EQ(world().scenes().activeName(), "range");
}

}  // namespace
}  // namespace mc::test
