// The game clock: scaled frame time, fixed steps from an accumulator, the stall limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// Counts fixed steps per frame and remembers the frame time seen inside them and outside.
class StepCounter : public Behaviour {
public:
    static void describe(ClassBuilder<StepCounter>&) {}
    int inThisFrame = 0;
    std::vector<int> perFrame;
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

protected:
    void onFixedUpdate() override {
        ++inThisFrame;
        // Inside a fixed step deltaTime() reads as the step length, 0.02, and not as the scaled
        // frame time that onUpdate sees.
        fixedDeltas.push_back(clock().deltaTime());
    }
    void onUpdate() override { frameDeltas.push_back(clock().deltaTime()); }
    // The late update comes after the frame's fixed steps, so the count is complete here and can
    // be reset for the next frame.
    void onLateUpdate() override {
        perFrame.push_back(inThisFrame);
        inThisFrame = 0;
    }
};

class ClockTest : public WorldFixture {
protected:
    // The base class is built first, so the world exists when make() uses it. make() is static
    // because it runs while this object is still being constructed.
    ClockTest() : counter(make(world)) {}
    static StepCounter& make(World& w) {
        // The type is registered before a component of it is added.
        TypeRegistry::global().add<StepCounter>("ClockStepCounter");
        return w.createObject("Counter").add<StepCounter>();
    }
    StepCounter& counter;
};

struct StepCase {
    float scale;
    float dt;
    int frames;
    int totalSteps;
    int fewestPerFrame;
    int mostPerFrame;
};

class FixedSteps : public ClockTest, public ::testing::WithParamInterface<StepCase> {};

// Total steps are frames x dt x scale / 0.02. For 60 frames of 1/60 s at scale 1 that is 1 s, so
// 50 steps. With only 0.0167 s a frame, some frames have none and no frame has two. At 0.05 s a
// frame holds two and a half steps, so frames alternate between 2 and 3.
TEST_P(FixedSteps, ComeFromScaledTimeInStepsOfTwoHundredths) {
    const StepCase& c = GetParam();
    world.clock().setTimeScale(c.scale);
    run(c.frames, c.dt);
    // One entry per frame shows that the counter also ran in frames without a fixed step, as at
    // scale 0.
    ASSERT_EQ(counter.perFrame.size(), static_cast<std::size_t>(c.frames));
    int total = 0;
    for (int n : counter.perFrame) {
        total += n;
        EXPECT_GE(n, c.fewestPerFrame);
        EXPECT_LE(n, c.mostPerFrame);
    }
    EXPECT_EQ(total, c.totalSteps);
    for (float d : counter.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    for (float d : counter.frameDeltas) EXPECT_FLOAT_EQ(d, c.dt * c.scale);
    EXPECT_NEAR(world.clock().time(), c.frames * c.dt * c.scale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndFrameTimes, FixedSteps,
                         ::testing::Values(StepCase{1.0f, 1.0f / 60.0f, 60, 50, 0, 1},  // below 0.02 s
                                           StepCase{1.0f, 0.05f, 20, 50, 2, 3},         // above 0.02 s
                                           StepCase{1.0f, 0.02f, 30, 30, 1, 1},         // exactly one
                                           StepCase{0.2f, 1.0f / 60.0f, 60, 10, 0, 1},  // a step every 6 frames
                                           StepCase{0.2f, 0.05f, 20, 10, 0, 1},         // every 2nd frame
                                           // 0.7 x 0.04 s: five frames are seven steps only if the
                                           // last one, a rounding short of a whole step, counts
                                           StepCase{0.7f, 0.04f, 5, 7, 1, 2},
                                           StepCase{0.0f, 1.0f / 60.0f, 60, 0, 0, 0},   // frozen
                                           StepCase{0.0f, 0.05f, 20, 0, 0, 0}));

// Each frame adds 0.2 / 60 = 0.00333 s, so six frames make up one step of 0.02 s. Rounding must
// not push the step into the seventh frame.
TEST_F(ClockTest, AtScaleOneFifthEverySixthFrameAtSixtyFramesASecondHasAStep) {
    world.clock().setTimeScale(0.2f);
    run(36);
    std::vector<int> stepFrames;
    // Indices start at 0 and frames at 1, hence the added one.
    for (std::size_t i = 0; i < counter.perFrame.size(); ++i)
        if (counter.perFrame[i]) stepFrames.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(stepFrames, (std::vector<int>{6, 12, 18, 24, 30, 36}));
}

TEST_F(ClockTest, AStalledFrameCountsAsAThirdOfASecondAtMost) {
    world.frame(5.0f);
    EXPECT_FLOAT_EQ(world.clock().unscaledDeltaTime(), Clock::kMaxFrameTime);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), Clock::kMaxFrameTime);
    // 0.333 / 0.02 is 16.67, and only whole steps run.
    EXPECT_EQ(counter.perFrame.back(), 16);  // 0.333 s: 16 steps, the rest carried over
    world.frame(-1.0f);                      // a negative frame time counts as none
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 0.0f);
}

TEST_F(ClockTest, ChangingTheScaleTracesOnlyChanges) {
    // The clock starts at scale 1, so this is a change. The repeated 0 and the -3, clamped to 0,
    // equal the current scale and add no line. The return to 1 is the second line.
    world.clock().setTimeScale(0.0f);
    world.clock().setTimeScale(0.0f);
    world.clock().setTimeScale(-3.0f);  // counts as 0
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0f);
    world.clock().setTimeScale(1.0f);
    const auto lines = traced("clock_scale");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["scale"], 0.0);
    EXPECT_EQ(lines[1]["scale"], 1.0);
}

TEST_F(ClockTest, AScaleThatIsNotANumberFreezesTheClockAndTimeStaysFinite) {
    run(3, 0.1f);
    const double before = world.clock().time();
    // NaN compares false with everything, so a plain range check can let it through, and a time
    // that has once added NaN never becomes a number again.
    world.clock().setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    run(5, 0.1f);
    EXPECT_TRUE(std::isfinite(world.clock().time()));
    // Exact equality is meant: frozen frames add zero, not merely a small amount.
    EXPECT_EQ(world.clock().time(), before);
    EXPECT_EQ(world.clock().deltaTime(), 0.0f);
    EXPECT_EQ(counter.perFrame.back(), 0);
    const auto lines = traced("clock_scale");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["scale"], 0.0);
    // The clock runs again from where it stood.
    world.clock().setTimeScale(1.0f);
    run(1, 0.1f);
    EXPECT_NEAR(world.clock().time(), before + 0.1, 1e-6);
}

TEST_F(ClockTest, AnEndlessScaleRunsAtTheFastestScaleAndTheFrameEnds) {
    // An unlimited scale would leave an endless number of fixed steps due in one frame. With the
    // limit, 0.1 s becomes 10 s, and 10 / 0.02 gives 500 steps.
    world.clock().setTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(world.clock().timeScale(), Clock::kMaxTimeScale);
    run(1, 0.1f);
    EXPECT_NEAR(world.clock().time(), 0.1 * Clock::kMaxTimeScale, 1e-3);
    EXPECT_EQ(counter.perFrame.back(), 500) << "fixed steps of 0.02 s in 10 s of game clock";
}

TEST_F(ClockTest, TimeSinceTheSceneLoadedAndFrameCount) {
    run(10, 0.1f);
    EXPECT_EQ(world.clock().frameCount(), 10);
    EXPECT_NEAR(world.clock().timeSinceSceneLoad(), 1.0, 1e-5);
    world.clock().setTimeScale(0.0f);
    run(10, 0.1f);
    EXPECT_NEAR(world.clock().time(), 1.0, 1e-5);
    // Frozen frames are still counted, although time stands still.
    EXPECT_EQ(world.clock().frameCount(), 20);
}

}  // namespace
}  // namespace mc::test
