// Repeating and delayed calls by method name on the game clock.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// Checks calls that a behaviour schedules on itself by method name, either repeating or once after
// a delay. Rep registers its methods under names and records their calls; RepeatingTest puts one
// Rep in a fresh world and moves the clock on by 0.125 s a frame. A test schedules, runs frames,
// then compares the times, counts or journal lines left behind. A method has to be registered in
// describe before a stream can find it.
class Rep : public Behaviour {
public:
    static void describe(ClassBuilder<Rep>& c) {
        c.method("Tick", &Rep::Tick).method("Once", &Rep::Once).method("Twice", &Rep::Twice);
    }
    std::vector<double> ticks;  ///< game-clock times of the calls of Tick
    int once = 0;
    int twice = 0;

    void Tick() {
        ticks.push_back(clock().time());
        Journal::add(clock().frameCount(), object().name(), "tick");
    }
    void Once() { ++once; }
    // Cancels its own stream on its second call.
    void Twice() {
        if (++twice == 2) cancelRepeating("Twice");
    }
};

class RepeatingTest : public WorldFixture {
protected:
    // The base class has built world by now, so make can use it; rep lives in that world and lasts
    // as long as its object.
    RepeatingTest() : rep(make(world)) {}
    static Rep& make(World& w) {
        TypeRegistry::global().add<Rep>("RepeatingProbe");
        return w.createObject("R").add<Rep>();
    }
    // Frames of an eighth of a second: every time below is exact in binary.
    void eighths(int frames) { run(frames, 0.125f); }
    Rep& rep;
};

TEST_F(RepeatingTest, FirstDelayThenEveryPeriod) {
    rep.repeat("Tick", 0.5f, 0.25f);
    EXPECT_TRUE(rep.isRepeating("Tick"));
    eighths(10);
    // Ten frames reach 1.25 s; frames 4, 6, 8 and 10 land on the due times.
    EXPECT_EQ(rep.ticks, (std::vector<double>{0.5, 0.75, 1.0, 1.25}));
}

TEST_F(RepeatingTest, TwoStreamsOfOneNameBothRunAndOneCancelStopsBoth) {
    rep.repeat("Tick", 0.5f, 0.5f);
    eighths(2);
    rep.repeat("Tick", 0.5f, 0.5f);  // a second stream, a quarter second behind
    eighths(8);
    // The first stream gives 0.5 and 1.0; the second, started at 0.25, gives 0.75 and 1.25.
    EXPECT_EQ(rep.ticks, (std::vector<double>{0.5, 0.75, 1.0, 1.25}));

    rep.cancelRepeating("Tick");
    EXPECT_FALSE(rep.isRepeating("Tick"));
    eighths(8);
    EXPECT_EQ(rep.ticks.size(), 4u);
}

TEST_F(RepeatingTest, ClockScaleZeroFreezesThemAndOneLetsThemGoOn) {
    rep.repeat("Tick", 0.25f, 0.25f);
    eighths(2);
    ASSERT_EQ(rep.ticks.size(), 1u);
    world.clock().setTimeScale(0.0f);
    eighths(40);
    EXPECT_EQ(rep.ticks.size(), 1u);
    EXPECT_TRUE(rep.isRepeating("Tick"));
    world.clock().setTimeScale(1.0f);
    eighths(2);
    EXPECT_EQ(rep.ticks, (std::vector<double>{0.25, 0.5}));
}

TEST_F(RepeatingTest, ADelayedCallRunsOnce) {
    rep.callLater("Once", 0.5f);
    eighths(3);
    EXPECT_EQ(rep.once, 0);
    eighths(1);
    EXPECT_EQ(rep.once, 1);
    EXPECT_FALSE(rep.isRepeating("Once"));
    eighths(20);
    EXPECT_EQ(rep.once, 1);
}

TEST_F(RepeatingTest, ACallCanCancelItsOwnStream) {
    rep.repeat("Twice", 0.0f, 0.125f);
    eighths(10);
    // The cancel comes from inside the second call, so that call still counts and no third
    // follows.
    EXPECT_EQ(rep.twice, 2);
    EXPECT_FALSE(rep.isRepeating("Twice"));
}

TEST_F(RepeatingTest, CancellingOneNameLeavesTheOthers) {
    rep.repeat("Tick", 0.125f, 0.125f);
    rep.repeat("Once", 0.125f, 0.125f);
    rep.cancelRepeating("Once");
    eighths(4);
    EXPECT_EQ(rep.ticks.size(), 4u);
    EXPECT_EQ(rep.once, 0);
}

TEST_F(RepeatingTest, AnUnknownMethodIsReportedAndNothingRepeats) {
    ::testing::internal::CaptureStderr();
    rep.repeat("NoSuchMethod", 0.0f, 0.1f);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("NoSuchMethod"), std::string::npos);
    EXPECT_FALSE(rep.isRepeating("NoSuchMethod"));
}

TEST_F(RepeatingTest, DestroyingTheObjectEndsItsStreams) {
    rep.repeat("Tick", 0.125f, 0.125f);
    eighths(2);
    world.destroy(rep.object());
    eighths(4);
    // Removal waits for the end of frame 3, so that frame still ticks. The journal is read because
    // rep goes with its object.
    EXPECT_EQ(Journal::framesOf("R.tick"), (std::vector<long long>{1, 2, 3}));
}

}  // namespace
}  // namespace mc::test
