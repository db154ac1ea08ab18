// The level number of a scene name: every leading decimal digit, else the first character's
// distance from '0'.
#include <gtest/gtest.h>

#include "game/state/Vocabulary.h"

namespace mc::game {
namespace {

TEST(LevelNumberTest, ReadsEveryLeadingDigit) {
    const std::pair<const char*, int> cases[] = {
        {"2", 2},       {"7", 7},       {"9", 9},         {"10", 10}, {"11", 11},
        {"12", 12},     {"7City", 7},   {"10 night", 10}, {"0", 0},   {"007", 7},
        {"L", 28},      {"Level3", 28}, {"menu", 61},     {"A", 17},  {"/", -1},
        {" 5", ' ' - '0'},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(levelNumber(name), number) << '"' << name << '"';
}

TEST(LevelNumberTest, AnEmptyOrEndlessNameGivesAFiniteNumber) {
    EXPECT_EQ(levelNumber(""), 0);
    // Far more digits than an int holds: a number, not an overflow.
    const int n = levelNumber(std::string(400, '9'));
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 1000000000);
}

}  // namespace
}  // namespace mc::game
