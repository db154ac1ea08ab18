// What behaviours may still ask for while their object is being removed: nothing that outlives it.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/scene/SceneManager.h"

namespace mc::test {
namespace {

// Asks for a timed sequence and a repeating call from onDisable and onDestroy.
class Clinger : public Behaviour {
public:
    static void describe(ClassBuilder<Clinger>& c) { c.method("Tick", &Clinger::Tick).sequence("Loop", &Clinger::Loop); }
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
            ++steps();
            co_await NextFrame{};
        }
    }

protected:
    void onDisable() override { cling(); }
    void onDestroy() override { cling(); }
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

TEST_F(RemovalTest, ABehaviourRemovedWithItsParentStartsNothingOnItsWayOut) {
    Object& parent = world.createObject("P");
    world.createObject("C", &parent).add<Clinger>();
    run(1);
    world.destroy(parent);
    run(1);
    const int steps = Clinger::steps(), ticks = Clinger::ticks();
    run(5);
    EXPECT_EQ(Clinger::steps(), steps);
    EXPECT_EQ(Clinger::ticks(), ticks);
}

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
        Engine engine(testEngineSettings());
        World& w = engine.world();
        w.createObject("O").add<Clinger>();
        w.frame(0.02f);
    }
    SUCCEED();  // the sanitizer build reports a frame or behaviour left behind
}

}  // namespace
}  // namespace mc::test
