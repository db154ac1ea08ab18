// Activating and deactivating objects: callbacks down the hierarchy and the trace lines.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

using Lines = std::vector<std::string>;

class ActivationTest : public WorldFixture {
protected:
    // P (Recorder) with children C (Recorder) and D (Recorder, inactive from the start).
    ActivationTest() : p(recorder("P")), c(recorder("C", &p.object())) {
        Object& d = world.createObject("D", &p.object());
        // Deactivated before the Recorder is added, so that D's Recorder has not had its create
        // callback when a test begins.
        d.setActive(false);
        d.add<Recorder>();
        // Frame 1 gets the start callbacks of P and C out of the way. The journal and trace are
        // then emptied, so tests see only what they cause, and their own first frame is number 2.
        run(1);
        Journal::clear();
        trace.clear();
    }
    Object& parent() { return p.object(); }
    Object& d() { return *world.findPath("P/D"); }
    Recorder& p;
    Recorder& c;
};

TEST_F(ActivationTest, TheSameValueAgainChangesNothing) {
    parent().setActive(true);
    d().setActive(false);
    // A frame time of zero brings no fixed step, which leaves just the update and late lines to
    // compare.
    run(1, 0.0f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Journal::lines(), (Lines{"P.update", "C.update", "P.late", "C.late"}));
}

TEST_F(ActivationTest, DeactivatingAParentDisablesTheChildrensBehaviours) {
    parent().setActive(false);
    EXPECT_EQ(Journal::lines(), (Lines{"P.disable", "C.disable"}));
    // Only the effective state changes: C's own enabled flag and its object's own active flag stay
    // true, which is what lets C come back when P does.
    EXPECT_FALSE(c.isActiveAndEnabled());
    EXPECT_TRUE(c.enabled());
    EXPECT_TRUE(c.object().activeSelf());
    EXPECT_FALSE(c.object().activeInHierarchy());
    // One line for the object that was asked, none for the child that followed it.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0]["event"], "deactivated");
    EXPECT_EQ(trace[0]["path"], "P");
    run(2);
    EXPECT_EQ(Journal::lines(), (Lines{"P.disable", "C.disable"}));

    Journal::clear();
    parent().setActive(true);
    // D stays inactive: never created, never enabled.
    EXPECT_EQ(Journal::lines(), (Lines{"P.enable", "C.enable"}));
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1]["event"], "activated");
    EXPECT_EQ(trace[1]["path"], "P");
    run(1, 0.0f);
    // Frame 4, because the constructor ran frame 1 and run(2) above ran frames 2 and 3. There are
    // no start lines, since both had started before.
    EXPECT_EQ(Journal::inFrame(4), (Lines{"P.update", "C.update", "P.late", "C.late"}));
}

TEST_F(ActivationTest, TheTraceNamesTheFullPath) {
    d().setActive(true);
    c.object().setActive(false);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["event"], "activated");
    EXPECT_EQ(trace[0]["path"], "P/D");
    EXPECT_EQ(trace[1]["event"], "deactivated");
    EXPECT_EQ(trace[1]["path"], "P/C");
    // Between frames: the line belongs to the frame that comes next.
    EXPECT_EQ(trace[0]["frame"], 2);
}

TEST_F(ActivationTest, AChildActivatedUnderAnInactiveParentWaitsForTheParent) {
    parent().setActive(false);
    Journal::clear();
    // Sets D's own flag only. The callbacks wait until the whole chain of parents is active, and
    // then create comes directly before enable, after P and C in hierarchy order.
    d().setActive(true);
    EXPECT_TRUE(Journal::lines().empty());
    EXPECT_FALSE(d().activeInHierarchy());
    parent().setActive(true);
    EXPECT_EQ(Journal::lines(), (Lines{"P.enable", "C.enable", "D.create", "D.enable"}));
    run(1);
    EXPECT_EQ(Journal::count("D.start"), 1);
}

TEST_F(ActivationTest, ADisabledComponentStaysQuietWhenItsObjectIsActivated) {
    parent().setActive(false);
    // Disabled while its object is inactive, so the activation below must pass C over. Both
    // conditions, enabled and active in the hierarchy, have to hold before C hears enable.
    c.setEnabled(false);
    Journal::clear();
    parent().setActive(true);
    EXPECT_EQ(Journal::lines(), (Lines{"P.enable"}));
    c.setEnabled(true);
    EXPECT_EQ(Journal::lines(), (Lines{"P.enable", "C.enable"}));
}

TEST_F(ActivationTest, MovingUnderAnInactiveParentDisablesWithoutAnActivationLine) {
    Object& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    trace.clear();
    // The move changes whether C is active in the hierarchy but not its own flag. Behaviours hear
    // of it, while the trace reports only changes of the flag itself.
    c.object().setParent(&shelf);
    EXPECT_EQ(Journal::lines(), (Lines{"C.disable"}));
    EXPECT_TRUE(trace.empty());
    c.object().setParent(&parent());
    EXPECT_EQ(Journal::lines(), (Lines{"C.disable", "C.enable"}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(ActivationTest, AnObjectCreatedUnderAnInactiveParentTakesNoActivationLine) {
    Object& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    // Drops the line written for deactivating the shelf, so that any line left would come from
    // creating the box.
    trace.clear();
    Object& o = world.createObject("Box", &shelf);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace mc::test
