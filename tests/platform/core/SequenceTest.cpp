// Timed sequences: waits on the game clock, one-frame waits, stopping by name, and their end when
// the object goes away or a reference is missing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// Counts the coroutine frames whose locals were destroyed.
struct FrameGuard {
    // The count is one static for the whole process, returned by reference so that the destructor
    // can raise it and the SequenceTest constructor can set it back to zero.
    static int& destroyed() {
        static int n = 0;
        return n;
    }
    // Runs when the coroutine body ends and also when a suspended frame is destroyed, so it sees
    // sequences that never reach their end.
    ~FrameGuard() { ++destroyed(); }
};

class Seq : public Behaviour {
public:
    // Starting by name finds only what is registered here; a new coroutine needs its own entry
    // before a test can start it that way.
    static void describe(ClassBuilder<Seq>& c) {
        c.field("target", &Seq::target)
            .sequence("Wait3", &Seq::Wait3)
            .sequence("OneFrame", &Seq::OneFrame)
            .sequence("WaitZero", &Seq::WaitZero)
            .sequence("Loop", &Seq::Loop)
            .sequence("Other", &Seq::Other)
            .sequence("Race", &Seq::Race)
            .sequence("Needy", &Seq::Needy)
            .sequence("Guarded", &Seq::Guarded)
            .sequence("LeaveOwnObject", &Seq::LeaveOwnObject)
            .sequence("DestroyOwnObject", &Seq::DestroyOwnObject)
            .sequence("Throws", &Seq::Throws)
            .sequence("Meddle", &Seq::Meddle);
    }

    Ref<Object> target;
    Seq* startOn = nullptr;  ///< Meddle starts a Loop on this one
    Seq* stopOn = nullptr;   ///< and stops the Loops of this one
    double resumedAt = -1.0;  ///< game-clock time at which Wait3 resumed

    Task Wait3() {
        note("w3.begin");
        co_await Wait{3.0f};
        resumedAt = clock().time();
        note("w3.end");
    }
    Task OneFrame() {
        note("one.begin");
        co_await NextFrame{};
        note("one.end");
    }
    // A wait of zero still gives up the rest of the frame: the end is noted one frame later, as
    // with NextFrame.
    Task WaitZero() {
        note("zero.begin");
        co_await Wait{0.0f};
        note("zero.end");
    }
    Task Loop() {
        for (;;) {
            note("loop");
            co_await NextFrame{};
        }
    }
    Task Other() {
        for (;;) {
            note("other");
            co_await NextFrame{};
        }
    }
    // The first of its name to finish its wait stops every other.
    Task Race() {
        note("race.begin");
        co_await Wait{0.1f};
        note("race.won");
        // This stops the running sequence too, but a coroutine can't be cut off in the middle of a
        // step: it goes on to the co_await below and is never resumed from there.
        stopSequences("Race");
        note("race.rest-of-step");
        co_await NextFrame{};
        note("race.never");
    }
    Task Needy() {
        note("needy.1");
        co_await NextFrame{};
        // With target gone, need leaves the body here and ends the sequence, so neither this note
        // nor needy.2 is written. With target set, the object's own name becomes the note, as in
        // S.Y.
        note(need(target).name().c_str());
        co_await NextFrame{};
        note("needy.2");
    }
    Task Guarded() {
        FrameGuard guard;
        for (;;) {
            note("guarded");
            co_await NextFrame{};
        }
    }
    Task LeaveOwnObject() {
        FrameGuard guard;
        note("leave.a");
        // Deactivating ends the object's sequences, this one among them, while its step is still
        // running; leave.b is noted before the frame is destroyed.
        object().setActive(false);
        note("leave.b");
        co_await NextFrame{};
        note("leave.never");
    }
    Task DestroyOwnObject() {
        FrameGuard guard;
        co_await NextFrame{};
        note("destroy.a");
        // Only asks for removal, which comes at the end of the frame, so the step goes on and the
        // guard dies later with the object.
        world().destroy(object());
        note("destroy.b");
        co_await NextFrame{};
        note("destroy.never");
    }
    Task Throws() {
        note("throws.a");
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    }

    // In the frame after its start, starts and stops other behaviours' sequences mid-walk.
    Task Meddle() {
        // Waiting first matters: the test sets startOn and stopOn only after starting Meddle, so
        // they are still null during the first step.
        co_await NextFrame{};
        startOn->startSequence("Loop");
        stopOn->stopSequences("Loop");
        note("meddle.done");
        for (;;) {
            co_await NextFrame{};
            note("meddle");
        }
    }

private:
    // Lines read as object name, dot, note, for instance S.loop; the tests count and look up by
    // that text.
    void note(const char* what) { Journal::add(clock().frameCount(), object().name(), what); }
};

class SequenceTest : public WorldFixture {
protected:
    SequenceTest() {
        TypeRegistry::global().add<Seq>("SequenceProbe");
        FrameGuard::destroyed() = 0;
    }
    Seq& seq(const std::string& name, Object* parent = nullptr) { return world.createObject(name, parent).add<Seq>(); }
};

// The frames needed are 3 s divided by the game time of one frame: at scale 1, 3 / (1/60) = 180;
// at 0.2, 3 / (0.2/60) = 900; at 0 the clock stands and no number is enough.
struct WaitCase {
    float scale;
    int frames;        // frames run after the start
    long long resume;  // frames after the start at which it resumes; -1: never
};

class WaitOnTheClock : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitOnTheClock, ThreeSecondsAtSixtyFramesASecond) {
    const WaitCase& c = GetParam();
    Seq& s = seq("S");
    // Ten frames run first, so the clock is not at zero at the start and the wait has to count
    // from there; the frame check below takes the ten off again.
    run(10);
    world.clock().setTimeScale(c.scale);
    const double startedAt = world.clock().time();
    s.startSequence("Wait3");
    run(c.frames);
    const auto frames = Journal::framesOf("S.w3.end");
    if (c.resume < 0) {
        EXPECT_TRUE(frames.empty());
        return;
    }
    ASSERT_EQ(frames.size(), 1u);
    // One frame of slack, since 1/60 has no exact binary value and the summed clock may reach 3 s
    // a frame early or late.
    EXPECT_NEAR(static_cast<double>(frames[0] - 10), static_cast<double>(c.resume), 1.0);
    // It resumed in the first frame at which 3 s of game clock had passed.
    EXPECT_GE(s.resumedAt - startedAt, 3.0 - 1e-5);
    // The overshoot is less than one frame of game time, about 0.0167 s at scale 1 and 0.0033 s at
    // 0.2.
    EXPECT_LT(s.resumedAt - startedAt, 3.0 + (1.0 / 60.0) * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitOnTheClock,
                         ::testing::Values(WaitCase{1.0f, 200, 180}, WaitCase{0.2f, 1000, 900},
                                           WaitCase{0.0f, 2000, -1}));

TEST_F(SequenceTest, OneFrameWaitsResumeInTheNextFrameEvenWhenTheClockStands) {
    Seq& s = seq("S");
    world.clock().setTimeScale(0.0f);
    run(3);
    s.startSequence("OneFrame");
    s.startSequence("WaitZero");
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"S.one.begin", "S.zero.begin"}));
    run(1);
    // Started after frame 3, so frame 4 is the next one; it adds no game time and both waits still
    // end.
    EXPECT_EQ(Journal::framesOf("S.one.end"), (std::vector<long long>{4}));
    EXPECT_EQ(Journal::framesOf("S.zero.end"), (std::vector<long long>{4}));
}

TEST_F(SequenceTest, StartingByNameRunsAtOnceUpToTheFirstWait) {
    Seq& s = seq("S");
    s.startSequence("Loop");
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"S.loop"}));
    run(2);
    EXPECT_EQ(Journal::framesOf("S.loop"), (std::vector<long long>{0, 1, 2}));
}

TEST_F(SequenceTest, StartingAnUnknownNameReportsItAndRunsNothing) {
    Seq& s = seq("S");
    ::testing::internal::CaptureStderr();
    s.startSequence("NoSuchSequence");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("NoSuchSequence"), std::string::npos);
    run(2);
    EXPECT_TRUE(Journal::lines().empty());
}

TEST_F(SequenceTest, StoppingByNameFromOutsideStopsEveryOneOfThatName) {
    Seq& s = seq("S");
    Seq& t = seq("T");
    s.startSequence("Loop");
    s.startSequence("Loop");
    s.startSequence("Other");
    t.startSequence("Loop");
    run(1);
    // Clearing drops the lines of the starts and of frame 1, so the counts below hold only what
    // ran after the stop.
    Journal::clear();
    s.stopSequences("Loop");
    run(3);
    EXPECT_EQ(Journal::count("S.loop"), 0);
    EXPECT_EQ(Journal::count("S.other"), 3);
    EXPECT_EQ(Journal::count("T.loop"), 3);  // another behaviour's sequence of that name goes on
}

TEST_F(SequenceTest, TheFirstToFinishStopsTheRestOfItsNameAndFinishesItsStep) {
    Seq& s = seq("S");
    Seq& t = seq("T");
    s.startSequence("Other");
    t.startSequence("Race");
    // Started on three consecutive frames while a condition holds, as behaviours do.
    for (int i = 0; i < 3; ++i) {
        // The starts fall on frames 0, 1 and 2, so the first wait of 0.1 s, about six frames, ends
        // while the other two still wait.
        s.startSequence("Race");
        run(1);
    }
    // Long enough for all the waits to end. S.other comes to 34: one line at its start plus 3 + 30
    // frames.
    run(30);
    EXPECT_EQ(Journal::count("S.race.begin"), 3);
    EXPECT_EQ(Journal::count("S.race.won"), 1);
    EXPECT_EQ(Journal::count("S.race.rest-of-step"), 1);
    EXPECT_EQ(Journal::count("S.race.never"), 0);
    EXPECT_EQ(Journal::count("T.race.won"), 1);  // stopping is per behaviour
    EXPECT_EQ(Journal::count("S.other"), 34);    // other names go on
    // The race can be run again afterwards.
    s.startSequence("Race");
    run(10);
    EXPECT_EQ(Journal::count("S.race.won"), 2);
}

TEST_F(SequenceTest, SequencesResumeInStartOrderWhileOneStartsAndStopsOthersMidWalk) {
    // Sixteen sequences fill the list, so the start in the walk moves it; the one stopped lies
    // beyond the few the walk reads ahead.
    std::vector<Seq*> s;
    for (int i = 0; i < 15; ++i) s.push_back(&seq("S" + std::to_string(i)));
    for (int i = 0; i < 15; ++i) {
        s[i]->startSequence("Loop");
        // Meddle sits in the list right after S3's Loop, making 15 + 1 = 16 entries and fixing its
        // place in the expected order.
        if (i == 3) s[i]->startSequence("Meddle");
    }
    s[3]->startOn = s[1];
    s[3]->stopOn = s[12];
    run(2);
    const auto loops = [](std::initializer_list<int> which) {
        std::vector<std::string> out;
        for (int i : which) out.push_back("S" + std::to_string(i) + ".loop");
        return out;
    };
    std::vector<std::string> first = loops({0, 1, 2, 3});
    first.push_back("S1.loop");  // the new one runs at once, up to its first wait
    first.push_back("S3.meddle.done");
    // S12 is missing because it was stopped before the walk reached it; S1's new Loop does not
    // step again in this frame.
    for (const auto& l : loops({4, 5, 6, 7, 8, 9, 10, 11, 13, 14})) first.push_back(l);
    EXPECT_EQ(Journal::inFrame(1), first);
    std::vector<std::string> second = loops({0, 1, 2, 3});
    second.push_back("S3.meddle");
    // The new Loop of S1 joined the list at its end, so from now on it comes after S14.
    for (const auto& l : loops({4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 1})) second.push_back(l);
    EXPECT_EQ(Journal::inFrame(2), second);
}

TEST_F(SequenceTest, DeactivatingTheObjectOrAParentEndsItsSequences) {
    Object& parent = world.createObject("P");
    Seq& s = seq("S");
    Seq& c = seq("C", &parent);
    s.startSequence("Guarded");
    c.startSequence("Guarded");
    run(2);
    s.object().setActive(false);
    parent.setActive(false);
    EXPECT_EQ(FrameGuard::destroyed(), 2);  // both frames gone at once
    s.object().setActive(true);
    parent.setActive(true);
    Journal::clear();
    run(3);
    EXPECT_EQ(Journal::count("S.guarded"), 0);
    EXPECT_EQ(Journal::count("C.guarded"), 0);
}

TEST_F(SequenceTest, DisablingTheBehaviourAloneDoesNotStopIt) {
    Seq& s = seq("S");
    s.startSequence("Loop");
    s.setEnabled(false);
    Journal::clear();
    run(3);
    EXPECT_EQ(Journal::count("S.loop"), 3);
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequencesAtTheEndOfTheFrame) {
    Object& parent = world.createObject("P");
    Seq& s = seq("S", &parent);
    s.startSequence("Guarded");
    run(1);
    world.destroy(parent);
    EXPECT_EQ(FrameGuard::destroyed(), 0);
    run(1);  // it still runs in the frame of the request
    EXPECT_EQ(FrameGuard::destroyed(), 1);
    EXPECT_EQ(Journal::framesOf("S.guarded"), (std::vector<long long>{0, 1, 2}));
    run(2);
    EXPECT_EQ(Journal::count("S.guarded"), 3);
}

TEST_F(SequenceTest, AStepThatDeactivatesItsOwnObjectFinishesThenTheSequenceEnds) {
    Seq& s = seq("S");
    run(1);
    s.startSequence("LeaveOwnObject");
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"S.leave.a", "S.leave.b"}));
    EXPECT_EQ(FrameGuard::destroyed(), 1);
    s.object().setActive(true);
    run(3);
    EXPECT_EQ(Journal::count("S.leave.never"), 0);
}

TEST_F(SequenceTest, AStepThatDestroysItsOwnObjectEndsWithIt) {
    Seq& s = seq("S");
    s.startSequence("Loop");
    run(1);
    s.startSequence("DestroyOwnObject");
    run(3);
    EXPECT_EQ(Journal::framesOf("S.destroy.b"), (std::vector<long long>{2}));
    // The request comes in frame 2, after Loop's step of that frame; both sequences then end with
    // the object.
    EXPECT_EQ(Journal::framesOf("S.loop").back(), 2);
    EXPECT_EQ(FrameGuard::destroyed(), 1);
    EXPECT_EQ(Journal::count("S.destroy.never"), 0);
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(SequenceTest, AMissingReferenceEndsTheSequenceQuietly) {
    Seq& s = seq("S");
    Seq& other = seq("Other");
    Object& x = world.createObject("X");
    s.target = &x;
    other.startSequence("Loop");
    // The reference was set to a live object that is gone after the next frame, which is the case
    // Needy has to meet.
    world.destroy(x);
    run(1);
    s.startSequence("Needy");
    ::testing::internal::CaptureStderr();
    run(4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Journal::count("S.needy.1"), 1);
    EXPECT_EQ(Journal::count("S.X"), 0);
    EXPECT_EQ(Journal::count("S.needy.2"), 0);
    EXPECT_EQ(Journal::count("Other.loop"), 6);  // the frames go on normally

    // With the reference set again the sequence runs through.
    Object& y = world.createObject("Y");
    s.target = &y;
    s.startSequence("Needy");
    run(3);
    EXPECT_EQ(Journal::count("S.Y"), 1);
    EXPECT_EQ(Journal::count("S.needy.2"), 1);
}

TEST_F(SequenceTest, AnyOtherErrorEndsTheSequenceWithAReportAndTheFrameGoesOn) {
    Seq& s = seq("S");
    Seq& other = seq("Other");
    other.startSequence("Loop");
    s.startSequence("Throws");
    ::testing::internal::CaptureStderr();
    // The throw comes in the first of these frames, not in startSequence; Other still reaches 1 +
    // 3 = 4 lines.
    run(3);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("broken step"), std::string::npos);
    EXPECT_EQ(Journal::count("Other.loop"), 4);
}

TEST_F(SequenceTest, ASequenceStartedByReferenceIgnoresStopByName) {
    Seq& s = seq("S");
    // The Task is passed in directly, with no name to go by, so stopSequences finds nothing to
    // match; stopAllSequences still ends it.
    s.startSequence(s.Loop());
    s.stopSequences("Loop");
    run(2);
    EXPECT_EQ(Journal::count("S.loop"), 3);
    s.stopAllSequences();
    run(2);
    EXPECT_EQ(Journal::count("S.loop"), 3);
}

TEST_F(SequenceTest, StoppingASequenceDestroysItsFrame) {
    Seq& s = seq("S");
    s.startSequence("Guarded");
    s.startSequence("Guarded");
    run(1);
    s.stopSequences("Guarded");
    EXPECT_EQ(FrameGuard::destroyed(), 2);
    s.startSequence("Guarded");
    // The third is stopped before another frame runs; its guard already exists because starting
    // runs the first step.
    s.stopAllSequences();
    EXPECT_EQ(FrameGuard::destroyed(), 3);
}

TEST_F(SequenceTest, ARunningSequenceIsDestroyedWithTheWorld) {
    {
        // A second engine, apart from the fixture's, so that the end of the block destroys its
        // world while the sequence is still suspended; the count is read after that.
        Engine engine(testEngineSettings());
        World& w = engine.world();
        w.createObject("S").add<Seq>().startSequence("Guarded");
        w.frame(0.02f);
    }
    EXPECT_EQ(FrameGuard::destroyed(), 1);
}

}  // namespace
}  // namespace mc::test
