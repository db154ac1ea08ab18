// What behaviours may still ask for while their object is being removed: nothing that outlives it.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/scene/SceneManager.h"

namespace mc::test {
namespace {

// Asks for a timed sequence and a repeating call from onDisable and onDestroy.
class Clinger : public Behaviour {
public:
    // startSequence and repeat find their targets by these names, so cling depends on both being
    // registered.
    static void describe(ClassBuilder<Clinger>& c) { c.method("Tick", &Clinger::Tick).sequence("Loop", &Clinger::Loop); }
    // Static, so the count can still be read after the behaviour is gone. It is shared by all
    // Clingers, which is why the fixture sets it back to zero.
    static int& ticks() {
        static int n = 0;
        return n;
    }
    static int& steps() {
        static int n = 0;
        return n;
    }
    void Tick() { ++ticks(); }
    Task Loop() {
        for (;;) {
            // Counts before the first wait and then once a frame, so a sequence left running would
            // raise the number in every later frame.
            ++steps();
            co_await NextFrame{};
        }
    }

protected:
    void onDisable() override { cling(); }
    void onDestroy() override { cling(); }
    // Called from both onDisable and onDestroy, so a request is made at each stage of the removal.
    // The repeating call has no initial delay and a short interval, so one that survived would
    // soon show in ticks.
    void cling() {
        startSequence("Loop");
        repeat("Tick", 0.0f, 0.01f);
    }
};

class RemovalTest : public WorldFixture {
protected:
    RemovalTest() {
        TypeRegistry::global().add<Clinger>("RemovalClinger");
        Clinger::ticks() = 0;
        Clinger::steps() = 0;
    }
};

// The Clinger sits on a child that is never destroyed by name; it goes only because its parent
// does.
TEST_F(RemovalTest, ABehaviourRemovedWithItsParentStartsNothingOnItsWayOut) {
    Object& parent = world.createObject("P");
    world.createObject("C", &parent).add<Clinger>();
    run(1);
    world.destroy(parent);
    run(1);
    // The counts are taken after the removal and need not be zero. What matters is that five more
    // frames do not raise them.
    const int steps = Clinger::steps(), ticks = Clinger::ticks();
    run(5);
    EXPECT_EQ(Clinger::steps(), steps);
    EXPECT_EQ(Clinger::ticks(), ticks);
}

// Here the destroyed object carries the Clinger itself, with no parent involved.
TEST_F(RemovalTest, ABehaviourRemovedByTheDestroyItselfStartsNothingOnItsWayOut) {
    Object& o = world.createObject("O");
    o.add<Clinger>();
    run(1);
    world.destroy(o);
    run(1);
    const int steps = Clinger::steps(), ticks = Clinger::ticks();
    run(5);
    EXPECT_EQ(Clinger::steps(), steps);
    EXPECT_EQ(Clinger::ticks(), ticks);
}

TEST_F(RemovalTest, ABehaviourOfAReplacedSceneStartsNothingOnItsWayOut) {
    ASSERT_TRUE(world.scenes().loadList().ok());
    ASSERT_TRUE(world.scenes().loadNow("alpha").ok());
    // AlphaRoot comes with the alpha scene, which loadNow has already put in place, so no frame is
    // needed before this lookup.
    world.findPath("AlphaRoot")->add<Clinger>();
    run(1);
    ASSERT_TRUE(world.scenes().load("beta"));
    run(1);
    const int steps = Clinger::steps(), ticks = Clinger::ticks();
    run(5);
    EXPECT_EQ(Clinger::steps(), steps);
    EXPECT_EQ(Clinger::ticks(), ticks);
}

TEST_F(RemovalTest, ABehaviourOfADestroyedWorldStartsNothingOnItsWayOut) {
    {
        // A second engine beside the fixture's own. It is torn down at the end of the block while
        // the Clinger is still enabled, so the requests from onDisable and onDestroy reach a world
        // that is itself going away.
        Engine engine(testEngineSettings());
        World& w = engine.world();
        w.createObject("O").add<Clinger>();
        w.frame(0.02f);
    }
    SUCCEED();  // the sanitizer build reports a frame or behaviour left behind
}

// Counts removals, and checks from its onDestroy that what is gone reads as gone.
class Leaver : public Behaviour {
public:
    static void describe(ClassBuilder<Leaver>&) {}
    static int& destroyed() {
        static int n = 0;
        return n;
    }
    // Only ever set to true by onDestroy, so one bad sighting stays visible until the fixture
    // resets it.
    static bool& sawGoneAsLive() {
        static bool b = false;
        return b;
    }
    Ref<Object> gone;        ///< an object removed earlier in the same pass
    bool checkGone = false;  ///< looks for it (a search over every object) on its way out

protected:
    void onDestroy() override {
        ++destroyed();
        // Tests two ways to reach the removed object: the reference held since before the removal,
        // and a search by name. Either one finding it sets the flag.
        if (checkGone && (gone.get() || world().findObject("Early"))) sawGoneAsLive() = true;
    }
};

class ManyRemovalsTest : public WorldFixture {
protected:
    // Large enough for the cost of a removal to matter. If each of 100,000 removals had to walk a
    // list of up to 200,000 siblings, that could take some 20 billion steps.
    static constexpr int kMany = 200000;
    ManyRemovalsTest() {
        TypeRegistry::global().add<Leaver>("RemovalLeaver");
        Leaver::destroyed() = 0;
        Leaver::sawGoneAsLive() = false;
    }
    static std::vector<std::string> names(const std::vector<Object*>& list) {
        std::vector<std::string> out;
        for (const Object* o : list) out.push_back(o->name());
        return out;
    }
};

TEST_F(ManyRemovalsTest, EveryOtherOfManySiblingsGoesAndTheRestKeepTheirOrder) {
    Object& box = world.createObject("Box");
    // References instead of pointers, because half of the targets go away and must then read as
    // null.
    std::vector<Ref<Object>> refs;
    for (int i = 0; i < kMany; ++i) {
        Object& o = world.createObject(std::to_string(i), &box);
        o.add<Leaver>();
        refs.emplace_back(&o);
    }
    run(1);
    for (int i = 0; i < kMany; i += 2) world.destroy(*refs[i].get());
    run(1);
    EXPECT_EQ(Leaver::destroyed(), kMany / 2);
    ASSERT_EQ(box.children().size(), static_cast<std::size_t>(kMany / 2));
    for (int i = 0; i < kMany; ++i) {
        if (i % 2 == 0) {
            ASSERT_EQ(refs[i].get(), nullptr) << i;
        } else {
            // The odd numbers stay, so number i moves to place i / 2: object 5, for example,
            // becomes child 2.
            ASSERT_EQ(box.child(i / 2), refs[i].get()) << i;
            ASSERT_EQ(refs[i]->parent(), &box);
        }
    }
    // The extra one is Box itself.
    EXPECT_EQ(world.allObjects().size(), static_cast<std::size_t>(kMany / 2 + 1));
    EXPECT_EQ(world.findAll<Leaver>().size(), static_cast<std::size_t>(kMany / 2));
}

TEST_F(ManyRemovalsTest, ManyRootsGoFromTheMiddleAndTheWorldStillRuns) {
    std::vector<Ref<Object>> refs;
    for (int i = 0; i < kMany; ++i) refs.emplace_back(&world.createObject("R" + std::to_string(i)));
    run(1);
    // The middle half goes; the first and last quarters stay, in order.
    for (int i = kMany / 4; i < 3 * kMany / 4; ++i) world.destroy(*refs[i].get());
    run(1);
    ASSERT_EQ(world.roots().size(), static_cast<std::size_t>(kMany / 2));
    EXPECT_EQ(world.roots().front()->name(), "R0");
    // Roots 50,000 to 149,999 are gone, so place 50,000 now holds R150000, the first root after
    // the gap.
    EXPECT_EQ(world.roots()[kMany / 4]->name(), "R" + std::to_string(3 * kMany / 4));
    EXPECT_EQ(world.findObject("R" + std::to_string(kMany / 2)), nullptr);
    EXPECT_NE(world.findObject("R" + std::to_string(kMany - 1)), nullptr);
    // A root made after the removals joins at the end and can be moved under another.
    Object& late = world.createObject("Late");
    late.setParent(world.roots().front());
    // Late was added as a root and then moved under R0, so the number of roots is back to 100,000.
    EXPECT_EQ(world.roots().size(), static_cast<std::size_t>(kMany / 2));
    run(1);
}

TEST_F(ManyRemovalsTest, ASceneOfManyObjectsGoesWithTheWorld) {
    {
        Engine e(testEngineSettings());
        World& w = e.world();
        // 2,000 parents with 99 children each make 200,000 objects. Only the children carry a
        // Leaver, which gives the 198,000 removals expected below.
        for (int i = 0; i < kMany / 100; ++i) {
            Object& parent = w.createObject("P");
            for (int j = 0; j < 99; ++j) w.createObject("C", &parent).add<Leaver>();
        }
        w.frame(0.02f);
    }
    // Read after the engine is gone, which works because the counter is static.
    EXPECT_EQ(Leaver::destroyed(), kMany / 100 * 99);
}

TEST_F(ManyRemovalsTest, WhatWentEarlierInAPassReadsAsGoneToLaterRemovals) {
    Object& parent = world.createObject("Parent");
    Object& early = world.createObject("Early", &parent);
    world.createObject("Stays", &parent);
    Object& later = world.createObject("Later");
    auto& leaver = later.add<Leaver>();
    // Set while Early still lives, so the reference is a real one that has to go missing during
    // the pass.
    leaver.gone = Ref<Object>(&early);
    leaver.checkGone = true;
    run(1);
    world.destroy(early);
    // Destroyed after Early and before the next frame, so both go in one pass and Later's
    // onDestroy runs when Early has already been removed.
    world.destroy(later);
    run(1);
    // Only Later carries a Leaver, so one removal is expected although two objects go.
    EXPECT_EQ(Leaver::destroyed(), 1);
    EXPECT_FALSE(Leaver::sawGoneAsLive());
    EXPECT_EQ(names(parent.children()), std::vector<std::string>{"Stays"});
}

TEST_F(ManyRemovalsTest, AParentGoingInThePassAfterOneOfItsMiddleChildrenGoesWhole) {
    Object& parent = world.createObject("Parent");
    Object& first = world.createObject("First", &parent);
    first.add<Leaver>();
    world.createObject("Last", &parent).add<Leaver>();
    run(1);
    world.destroy(first);  // not the last child: its parent's list is compacted at the sweep
    world.destroy(parent);
    run(1);
    // First is due for removal twice, by its own destroy and through its parent, yet its onDestroy
    // must run once. With Last that makes two.
    EXPECT_EQ(Leaver::destroyed(), 2);
    EXPECT_TRUE(world.roots().empty());
    // Parent was the only root, so nothing at all may remain in the world.
    EXPECT_TRUE(world.allObjects().empty());
}

}  // namespace
}  // namespace mc::test
