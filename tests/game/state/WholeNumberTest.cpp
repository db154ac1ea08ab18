// The number format "0": whole numbers, halves away from zero, never "-0".
#include <gtest/gtest.h>

#include <limits>

#include "game/state/Vocabulary.h"

namespace mc::game {
namespace {

// Checks wholeNumber against a table of values: halves go outward, so 2.5 gives 3 where rounding
// to even would give 2, anything that rounds to zero loses its minus sign, and 1e12 stops at
// 2000000000.
TEST(WholeNumberTest, RoundsToAWholeNumberWithoutDecimals) {
    struct Case {
        float value;
        const char* shown;
    };
    for (const Case c : {Case{9.6f, "10"}, Case{0.5f, "1"}, Case{2.5f, "3"}, Case{45.49f, "45"}, Case{-0.5f, "-1"},
                         Case{-0.3f, "0"}, Case{-0.0f, "0"}, Case{-5.0f, "-5"}, Case{1e12f, "2000000000"},
                         Case{-1e12f, "-2000000000"}, Case{std::numeric_limits<float>::quiet_NaN(), "0"}}) {
        EXPECT_EQ(wholeNumber(c.value), c.shown) << c.value;
    }
}

}  // namespace
}  // namespace mc::game
