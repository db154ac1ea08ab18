// A looping sound at another rate: at 1 the samples as they are, at 2 every other one, at 0.5
// the midpoints between, always round the loop (its last sample leads to its first), for every
// channel alike.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/VoiceRate.h"

namespace mc::app {
namespace {

/// Two channels: the left counts up by 100, the right is the left negated.
std::vector<std::int16_t> ramp(int frames) {
    std::vector<std::int16_t> s;
    for (int f = 0; f < frames; ++f) {
        s.push_back(static_cast<std::int16_t>(f * 100));
        s.push_back(static_cast<std::int16_t>(-f * 100));
    }
    return s;
}

std::vector<int> left(const std::vector<std::int16_t>& out) {
    std::vector<int> l;
    for (std::size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
    return l;
}

TEST(VoiceRateTest, ReadsTheLoopAtItsRate) {
    struct Case {
        float rate;
        std::vector<int> left;
    };
    const std::vector<std::int16_t> sound = ramp(4);  // 0 100 200 300, then round again
    for (const Case& c : {Case{1.0f, {0, 100, 200, 300, 0, 100}}, Case{2.0f, {0, 200, 0, 200, 0, 200}},
                          Case{0.5f, {0, 50, 100, 150, 200, 250}}, Case{1.5f, {0, 150, 300, 50, 200, 150}}}) {
        VoiceRate v(sound.data(), 4, 2);
        v.setRate(c.rate);
        std::vector<std::int16_t> out(12);
        v.fill(out.data(), 6);
        EXPECT_EQ(left(out), c.left) << "rate " << c.rate;
        for (std::size_t i = 0; i < out.size(); i += 2) EXPECT_EQ(out[i + 1], -out[i]) << "rate " << c.rate;
    }
}

TEST(VoiceRateTest, GoesOnWhereTheLastFillStoppedAndTakesANewRateAtOnce) {
    const std::vector<std::int16_t> sound = ramp(8);
    VoiceRate v(sound.data(), 8, 2);
    std::vector<std::int16_t> out(6);
    v.fill(out.data(), 3);
    EXPECT_EQ(left(out), (std::vector<int>{0, 100, 200}));
    v.setRate(2.0f);
    v.fill(out.data(), 3);
    EXPECT_EQ(left(out), (std::vector<int>{300, 500, 700}));
    v.fill(out.data(), 3);
    EXPECT_EQ(left(out), (std::vector<int>{100, 300, 500})) << "round the loop";
}

TEST(VoiceRateTest, AnEmptySoundOrABrokenRateGivesSilenceOrTheStart) {
    VoiceRate empty(nullptr, 0, 2);
    std::vector<std::int16_t> out(8, 7);
    empty.fill(out.data(), 4);
    EXPECT_EQ(out, std::vector<std::int16_t>(8, 0));
    const std::vector<std::int16_t> sound = ramp(4);
    VoiceRate broken(sound.data(), 4, 2);
    broken.setRate(std::nanf(""));
    broken.fill(out.data(), 4);
    EXPECT_EQ(left(out), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace mc::app
