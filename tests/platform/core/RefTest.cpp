// References that read as missing, and `need`, which ends the current call quietly.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// Counts how far each call of a behaviour gets when a reference it needs is missing, out of range
// or replaced by another error. Each call bumps one counter on entry and another after its last
// need, so the gap between them shows the calls that ended early. The tests set the references
// through the needy helper, run frames and compare these counters. Captured stderr and a Recorder
// created later show whether anything was reported and whether the rest of the frame still ran.
class Needy : public Behaviour {
public:
    static void describe(ClassBuilder<Needy>& c) {
        c.field("target", &Needy::target).field("list", &Needy::list).method("Press", &Needy::Press);
    }
    Ref<Object> target;
    std::vector<Ref<Object>> list;
    // Signed, so that a test can ask for entry -1.
    long long index = 0;
    bool throwOther = false;
    int before = 0, after = 0, starts = 0, startsDone = 0, presses = 0;

    void Press() {
        ++presses;
        need(target);
        ++after;
    }

protected:
    void onStart() override {
        ++starts;
        need(target);
        ++startsDone;
    }
    void onUpdate() override {
        ++before;
        if (throwOther) throw std::runtime_error("update went wrong");
        // The list entry is needed before the target. A bad index therefore leaves the target
        // untagged, while a missing target still lets the list entry be tagged.
        need(list, index).setTag("Seen");
        need(target).setTag("Seen");
        ++after;
    }
};

class RefTest : public WorldFixture {
protected:
    RefTest() { TypeRegistry::global().add<Needy>("RefNeedy"); }
    // The references are filled in after add but before any frame, so they are in place when
    // onStart needs the target.
    Needy& needy(Object& target) {
        Needy& n = world.createObject("N").add<Needy>();
        n.target = &target;
        n.list = {Ref<Object>(&target)};
        return n;
    }
};

TEST_F(RefTest, AReferenceReadsAsMissingOnceItsTargetIsGone) {
    Ref<Object> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    Object& o = world.createObject("O");
    Recorder& r = o.add<Recorder>();
    const Ref<Object> ro(&o);
    const Ref<Recorder> rr(&r);
    // The base class references are made while the target lives and must go missing together with
    // the original.
    const Ref<Behaviour> rb = rr;  // a reference to a base class
    const Ref<Component> rc = rr;
    EXPECT_EQ(rb.get(), &r);
    EXPECT_TRUE(rr == Ref<Recorder>(&r));
    world.destroy(o);
    run(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    // A reference whose target is gone equals one that never had a target.
    EXPECT_TRUE(ro == empty);
}

TEST_F(RefTest, AMissingReferenceEndsTheUpdateQuietlyAndTheNextFrameRunsNormally) {
    Object& target = world.createObject("T");
    Needy& n = needy(target);
    Recorder& later = recorder("Later");  // updates after the needy one in every frame
    run(2);
    EXPECT_EQ(n.after, 2);
    EXPECT_EQ(target.tag(), "Seen");

    world.destroy(target);
    run(1);  // still there in this frame
    EXPECT_EQ(n.after, 3);
    ::testing::internal::CaptureStderr();
    run(3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // 2 + 1 + 3 frames give six updates begun, of which only the first three got to the end.
    EXPECT_EQ(n.before, 6);
    EXPECT_EQ(n.after, 3);
    EXPECT_EQ(Journal::count("Later.update"), 6);
    EXPECT_EQ(Journal::count("Later.late"), 6);

    Object& again = world.createObject("T2");
    n.target = &again;
    n.list = {Ref<Object>(&again)};
    run(1);
    // The behaviour was neither disabled nor dropped by its failed updates, so new references are
    // enough for the next one to finish.
    EXPECT_EQ(n.after, 4);
    (void)later;
}

TEST_F(RefTest, AnEntryOutOfRangeEndsTheCallQuietly) {
    Object& target = world.createObject("T");
    Needy& n = needy(target);
    // The list has one entry, so only index 0 is valid. The values try below the range, just past
    // its end and far past it.
    for (long long i : {-1LL, 1LL, 100LL}) {
        n.index = i;
        run(1);
    }
    EXPECT_EQ(n.before, 3);
    EXPECT_EQ(n.after, 0);
    EXPECT_NE(target.tag(), "Seen");
}

TEST_F(RefTest, AMissingReferenceInStartEndsStartOnceAndUpdatesGoOn) {
    Object& gone = world.createObject("Gone");
    Needy& n = needy(gone);
    Object& other = world.createObject("Other");
    n.list = {Ref<Object>(&other)};
    world.destroy(gone);  // removed at the end of the next frame, after the start
    n.target = nullptr;
    run(3);
    // A start that ended early still counts as started and is not tried again in later frames.
    EXPECT_EQ(n.starts, 1);
    EXPECT_EQ(n.startsDone, 0);
    EXPECT_EQ(n.before, 3);
    EXPECT_EQ(other.tag(), "Seen");  // the update ran up to the missing target
}

TEST_F(RefTest, AMissingReferenceInACallByNameEndsItQuietly) {
    Object& target = world.createObject("T");
    Needy& n = needy(target);
    n.target = nullptr;
    ::testing::internal::CaptureStderr();
    // True means the method was found and called, even though need cut it short. An unknown name
    // gives false, as checked at the end.
    EXPECT_TRUE(world.call(n, "Press"));
    n.repeat("Press", 0.0f, 0.125f);
    // Eight frames of 0.125 s make exactly 1 s, since 0.125 has no rounding error in binary. Calls
    // fall due at 0, 0.125 and so on up to 1, which is nine, so a missing reference does not
    // cancel the repetition.
    run(8, 0.125f);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(n.presses, 10);  // the call by hand and 9 repeating ones, at 0 to 1 s
    EXPECT_EQ(n.after, 0);
    EXPECT_FALSE(world.call(n, "NoSuchOperation"));
}

TEST_F(RefTest, AnyOtherErrorIsReportedAndTheFrameGoesOn) {
    Object& target = world.createObject("T");
    Needy& n = needy(target);
    // Created after the needy behaviour, so it updates after the throwing one in each frame.
    recorder("Later");
    n.throwOther = true;
    ::testing::internal::CaptureStderr();
    run(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("update went wrong"), std::string::npos);
    // The report has to carry the registered type name as well as the error's message.
    EXPECT_NE(err.find("RefNeedy"), std::string::npos);
    EXPECT_EQ(Journal::count("Later.update"), 2);
}

}  // namespace
}  // namespace mc::test
