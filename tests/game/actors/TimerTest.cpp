// The countdown: the number before the frame's step, the colour after it, and one time-out.
#include <gtest/gtest.h>

#include "game/actors/HealthFixture.h"
#include "game/actors/Timer.h"

namespace mc::test {
namespace {

using game::Timer;

// Checks a countdown that displays the time held before a frame's step but picks its colour and
// its time-out from the time after it. countdown() sets the seconds, the text and a hidden panel
// before activating the object, and the tests step frames of chosen length and read the text back.
// Since the step follows the game clock, stopping the clock freezes the timer.
class TimerTest : public HealthFixture {
protected:
    Timer& countdown(float seconds) {
        Object& o = staged("Countdown");
        o.add<Text>();
        auto& t = o.add<Timer>();
        t.timer = seconds;
        t.Text = o.get<Text>();
        Object& panel = make("Gameover");
        panel.setActive(false);
        t.gameoverpanel = &panel;
        o.setActive(true);
        return t;
    }
    Text& display() { return part<Text>(at("Countdown")); }
    bool red() { return display().color == Color(1.0f, 0.0f, 0.0f, 1.0f); }
    bool white() { return display().color == Color(1.0f); }
};

TEST_F(TimerTest, ShowsTheTimeBeforeTheStepRoundedAndColoursByTheTimeAfterIt) {
    struct Case {
        float start;
        float frame;
        const char* shown;
        bool red;
    };
    // Red begins below 10 after the step: 10.2 - 0.25 = 9.95 is red though the text still says 10,
    // while a 1/60 s step leaves 10.18 and white. A half rounds up, so 12.5 shows 13.
    for (const Case c : {Case{9.6f, kFrame, "10", true}, Case{10.2f, kQuarter, "10", true},
                         Case{10.2f, kFrame, "10", false}, Case{12.5f, kFrame, "13", false},
                         Case{0.4f, kFrame, "0", true}}) {
        SCOPED_TRACE(c.start);
        // Each case gets a fresh world, so the lookups by name find this case's countdown and
        // panel.
        startWorld();
        countdown(c.start);
        frames(1, c.frame);
        EXPECT_EQ(display().text, c.shown);
        EXPECT_EQ(red(), c.red);
        EXPECT_EQ(white(), !c.red);
        EXPECT_FALSE(active("Gameover"));
    }
}

TEST_F(TimerTest, CountsDownByTheGameClock) {
    Timer& t = countdown(30.0f);
    gameSeconds(5.0, kQuarter);
    EXPECT_FLOAT_EQ(t.timer, 25.0f);
    world().clock().setTimeScale(0.0f);
    frames(20, kQuarter);
    EXPECT_FLOAT_EQ(t.timer, 25.0f);
}

TEST_F(TimerTest, TimesOutOnceInTheFrameItGoesBelowZero) {
    Timer& t = countdown(0.3f);
    frames(1, kQuarter);
    EXPECT_FALSE(active("Gameover"));
    frames(1, kQuarter);  // 0.05 - 0.25 < 0
    EXPECT_TRUE(active("Gameover"));
    EXPECT_FALSE(display().enabled());
    EXPECT_EQ(t.timer, 0.0f);
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    at("Gameover").setActive(false);
    frames(30, kQuarter);
    EXPECT_FALSE(active("Gameover")) << "stays at 0 with the clock stopped";
    EXPECT_EQ(t.timer, 0.0f);
}

TEST_F(TimerTest, ResettimreStopsTheGameAtZeroWithoutThePanel) {
    Timer& t = countdown(40.0f);
    frames(1);
    t.Resettimre();
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    // The stopped clock makes each step 0, so the timer stays at 0 without going below it, and the
    // time-out that would show the panel does not fire.
    frames(3);
    EXPECT_EQ(display().text, "0");
    EXPECT_TRUE(red());
    EXPECT_FALSE(active("Gameover"));
    EXPECT_TRUE(display().enabled());
}

}  // namespace
}  // namespace mc::test
