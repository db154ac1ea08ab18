// Destruction at the end of the frame or after a delay of game clock; references read as missing.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// When destroyed, asks for the destruction of `next` too.
class Chain : public Behaviour {
public:
    static void describe(ClassBuilder<Chain>& c) { c.field("next", &Chain::next); }
    Ref<Object> next;

protected:
    void onDestroy() override {
        Journal::add(0, object().name(), "gone");
        // A Ref that was never set, or whose object is gone, reads as false, so the last link of a
        // chain asks for nothing.
        if (next) world().destroy(*next.get());
    }
};

// When destroyed, creates two new root objects.
class Spawner : public Behaviour {
public:
    static void describe(ClassBuilder<Spawner>&) {}

protected:
    // Runs in the middle of the removal pass, which therefore has to cope with objects being
    // created while it works.
    void onDestroy() override {
        world().createObject("New1");
        world().createObject("New2");
    }
};

class DestroyTest : public WorldFixture {
protected:
    DestroyTest() {
        TypeRegistry::global().add<Chain>("DestroyChain");
        TypeRegistry::global().add<Spawner>("DestroySpawner");
    }
};

TEST_F(DestroyTest, AnObjectGoesAtTheEndOfTheFrameWithItsChildren) {
    Recorder& parent = recorder("P");
    Recorder& child = recorder("C", &parent.object());
    Recorder& grandchild = recorder("G", &child.object());
    // Taken while the objects live, because the plain references above may not be used after the
    // removal. The Refs can still be asked afterwards.
    const Ref<Object> p(&parent.object()), c(&child.object()), g(&grandchild.object());
    const Ref<Recorder> gr(&grandchild);
    run(1);

    world.destroy(parent.object());
    EXPECT_TRUE(parent.object().destroyPending());
    EXPECT_TRUE(p && c && g && gr);  // still there until the end of the frame
    run(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    EXPECT_FALSE(gr);
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_TRUE(world.roots().empty());
    EXPECT_TRUE(world.allObjects().empty());
    // Only P was asked to go. Its child and grandchild must each hear disable and destroy once as
    // well.
    for (const char* who : {"P", "C", "G"}) {
        EXPECT_EQ(Journal::count(std::string(who) + ".disable"), 1) << who;
        EXPECT_EQ(Journal::count(std::string(who) + ".destroy"), 1) << who;
    }
}

TEST_F(DestroyTest, DestroyingAChildLeavesTheParent) {
    Object& parent = world.createObject("P");
    Object& child = world.createObject("C", &parent);
    world.createObject("D", &parent);
    world.destroy(child);
    run(1);
    ASSERT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.children()[0]->name(), "D");
    EXPECT_EQ(world.findPath("P/C"), nullptr);
}

struct DelayCase {
    float scale;
    int framesBefore;  // eighths of a second during which it is still there
};

class DelayedDestroy : public DestroyTest, public ::testing::WithParamInterface<DelayCase> {};

// Frames of 0.125 s are exact in binary, so no rounding shifts the due frame. At scale 1, eight
// frames make the delay of 1 s. At 0.5 each counts for 0.0625 s, so sixteen are needed. At 0 the
// delay never runs out, and the object is still there after 400 frames.
TEST_P(DelayedDestroy, WaitsForItsDelayOfGameClock) {
    const DelayCase& c = GetParam();
    Object& o = world.createObject("O");
    const Ref<Object> ref(&o);
    world.clock().setTimeScale(c.scale);
    world.destroy(o, 1.0f);
    // A delayed request does not mark the object as pending when it is made.
    EXPECT_FALSE(o.destroyPending());
    // Stops one frame short of the due one to show that the object does not go early.
    run(c.framesBefore - 1, 0.125f);
    EXPECT_TRUE(ref);
    run(1, 0.125f);
    if (c.scale > 0.0f) EXPECT_FALSE(ref);
    else EXPECT_TRUE(ref);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedDestroy,
                         ::testing::Values(DelayCase{1.0f, 8}, DelayCase{0.5f, 16}, DelayCase{0.0f, 400}));

// Whichever request comes first, the child is covered twice: by its own request and by its
// parent's removal. It must hear destroy only once.
TEST_F(DestroyTest, AChildAndItsParentAskedInTheSameFrameGoOnceInEitherOrder) {
    for (bool childFirst : {true, false}) {
        Journal::clear();
        Recorder& parent = recorder("P");
        Recorder& child = recorder("C", &parent.object());
        if (childFirst) world.destroy(child.object());
        world.destroy(parent.object());
        if (!childFirst) world.destroy(child.object());
        run(1);
        EXPECT_EQ(Journal::count("P.destroy"), 1);
        EXPECT_EQ(Journal::count("C.destroy"), 1);
        EXPECT_TRUE(world.roots().empty());
    }
}

TEST_F(DestroyTest, ObjectsMadeWhileRemovingAreNotTakenForOnesAlreadyGone) {
    // The child goes with its parent before its own request comes up; objects made in between
    // may take its place in memory and must stay.
    Object& parent = world.createObject("P");
    Object& child = world.createObject("C", &parent);
    Object& spawner = world.createObject("S");
    spawner.add<Spawner>();
    // Requests are made in the order parent, spawner, child. Removing the parent takes the child
    // along, the spawner then creates New1 and New2, and only after that does the request for the
    // child come up, with nothing left to remove.
    world.destroy(parent);
    world.destroy(spawner);
    world.destroy(child);
    run(1);
    EXPECT_NE(world.findPath("New1"), nullptr);
    EXPECT_NE(world.findPath("New2"), nullptr);
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(DestroyTest, DestructionsAskedWhileRemovingRunInTheSamePass) {
    Object& a = world.createObject("A");
    Object& b = world.createObject("B");
    Object& c = world.createObject("C");
    // Each link asks for the next from its onDestroy, so B and C are requested only while the pass
    // is running. A single frame still has to remove all three, in chain order.
    a.add<Chain>().next = &b;
    b.add<Chain>().next = &c;
    c.add<Chain>();
    world.destroy(a);
    run(1);
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"A.gone", "B.gone", "C.gone"}));
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(DestroyTest, AskingTwiceOrAfterADelayedRequestIsHarmless) {
    Recorder& r = recorder("O");
    world.destroy(r.object(), 0.5f);
    world.destroy(r.object());
    world.destroy(r.object());
    // One second of frames. The object goes at the end of the first, and the delayed request falls
    // due around the thirtieth, when its target is long gone.
    run(60);
    EXPECT_EQ(Journal::count("O.destroy"), 1);
}

TEST_F(DestroyTest, AnInactiveObjectIsDestroyedWithoutDisable) {
    Recorder& r = recorder("O");
    r.object().setActive(false);
    // Clears the disable line that the deactivation wrote, so that a second one at the removal
    // would show.
    Journal::clear();
    world.destroy(r.object());
    run(1);
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"O.destroy"}));
}

TEST_F(DestroyTest, AComponentNeverCreatedHearsNoDestroy) {
    Object& o = world.createObject("O");
    // Inactive before the Recorder is added, so the Recorder has no create callback. Destroy is
    // paired with create, and without the one the other is not heard.
    o.setActive(false);
    o.add<Recorder>();
    world.destroy(o);
    run(1);
    EXPECT_TRUE(Journal::lines().empty());
}

}  // namespace
}  // namespace mc::test
