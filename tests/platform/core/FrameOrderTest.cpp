// The order of the engine's moments inside one frame and across frames.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

using Lines = std::vector<std::string>;

// Creates an object with a Recorder in the frame given by `atFrame`, from its frame update.
class Spawner : public Behaviour {
public:
    static void describe(ClassBuilder<Spawner>&) {}
    long long atFrame = 2;
    std::string childName = "Spawned";

protected:
    void onUpdate() override {
        if (world().clock().frameCount() != atFrame) return;
        world().createObject(childName).add<Recorder>();
        Journal::add(atFrame, "Spawner", "spawned");
    }
};

// Asks for the destruction of every object in `victims` from its frame update.
class Killer : public Behaviour {
public:
    static void describe(ClassBuilder<Killer>&) {}
    std::vector<Object*> victims;

protected:
    void onUpdate() override {
        for (Object* v : victims) world().destroy(*v);
        victims.clear();
    }
};

class FrameOrderTest : public WorldFixture {
protected:
    FrameOrderTest() {
        TypeRegistry::global().add<Spawner>("FrameOrderSpawner");
        TypeRegistry::global().add<Killer>("FrameOrderKiller");
    }
    // Frames of exactly one fixed step each.
    void steps(int frames) { run(frames, Clock::kFixedStep); }
};

TEST_F(FrameOrderTest, EveryMomentRunsInItsPlaceWithinAndAcrossFrames) {
    Recorder& a = recorder("A");
    a.stepsOnStart = true;
    a.tickOnStart = true;
    // A component of an active object is created and enabled as it is added.
    EXPECT_EQ(Journal::lines(), (Lines{"A.create", "A.enable"}));

    // One fixed step per frame at 0.02 s. The sequence started in onStart runs at once up to its
    // first wait, and the repeating call starting now is due in this frame.
    world.frame(0.02f);
    EXPECT_EQ(Journal::inFrame(1), (Lines{"A.start", "A.step", "A.fixed", "A.update", "A.tick", "A.late"}));
    world.frame(0.02f);
    EXPECT_EQ(Journal::inFrame(2), (Lines{"A.fixed", "A.update", "A.step", "A.tick", "A.late"}));

    world.destroy(a.object());
    world.frame(0.02f);
    EXPECT_EQ(Journal::inFrame(3),
              (Lines{"A.fixed", "A.update", "A.step", "A.tick", "A.late", "A.disable", "A.destroy"}));
    world.frame(0.02f);
    EXPECT_TRUE(Journal::inFrame(4).empty());
    EXPECT_EQ(Journal::count("A.start"), 1);
    EXPECT_EQ(Journal::count("A.create"), 1);
}

TEST_F(FrameOrderTest, FixedStepsRunBeforeTheFrameUpdateEvenWhenSeveral) {
    recorder("A");
    world.frame(0.05f);  // 2 fixed steps, the rest carried over
    EXPECT_EQ(Journal::inFrame(1), (Lines{"A.start", "A.fixed", "A.fixed", "A.update", "A.late"}));
    world.frame(0.01f);  // 0.02 due again
    EXPECT_EQ(Journal::inFrame(2), (Lines{"A.fixed", "A.update", "A.late"}));
    world.frame(0.005f);  // none
    EXPECT_EQ(Journal::inFrame(3), (Lines{"A.update", "A.late"}));
}

TEST_F(FrameOrderTest, ABatchIsCreatedWholeBeforeAnyOfItStarts) {
    // A template under an inactive holder is not created itself; its copy is a batch of three.
    Object& holder = world.createObject("Holder");
    holder.setActive(false);
    Object& tmpl = world.createObject("T", &holder);
    tmpl.add<Recorder>().label = "T";
    world.createObject("C1", &tmpl).add<Recorder>().label = "C1";
    world.createObject("C2", &tmpl).add<Recorder>().label = "C2";
    EXPECT_TRUE(Journal::lines().empty());

    world.instantiate(tmpl);
    EXPECT_EQ(Journal::lines(), (Lines{"T.create", "T.enable", "C1.create", "C1.enable", "C2.create", "C2.enable"}));
    world.frame(0.01f);  // no fixed step yet
    EXPECT_EQ(Journal::inFrame(1), (Lines{"T.start", "C1.start", "C2.start", "T.update", "C1.update", "C2.update",
                                          "T.late", "C1.late", "C2.late"}));
}

TEST_F(FrameOrderTest, AnObjectInactiveAtLoadIsCreatedAndStartedWhenActivated) {
    Object& o = world.createObject("Late");
    o.setActive(false);
    o.add<Recorder>();
    steps(5);
    EXPECT_TRUE(Journal::lines().empty());

    o.setActive(true);
    EXPECT_EQ(Journal::inFrame(5), (Lines{"Late.create", "Late.enable"}));
    steps(1);
    EXPECT_EQ(Journal::inFrame(6), (Lines{"Late.start", "Late.fixed", "Late.update", "Late.late"}));

    // Deactivating and activating again neither creates nor starts it a second time.
    o.setActive(false);
    o.setActive(true);
    steps(2);
    EXPECT_EQ(Journal::count("Late.create"), 1);
    EXPECT_EQ(Journal::count("Late.start"), 1);
    EXPECT_EQ(Journal::count("Late.enable"), 2);
    EXPECT_EQ(Journal::count("Late.disable"), 1);
    EXPECT_EQ(Journal::count("Late.update"), 3);
}

TEST_F(FrameOrderTest, ADisabledBehaviourStartsInTheFirstFrameItIsEnabled) {
    Recorder& r = recorder("Off");
    r.setEnabled(false);
    steps(4);
    EXPECT_EQ(Journal::lines(), (Lines{"Off.create", "Off.enable", "Off.disable"}));
    EXPECT_FALSE(r.started());

    r.setEnabled(true);
    steps(1);
    EXPECT_EQ(Journal::inFrame(5), (Lines{"Off.start", "Off.fixed", "Off.update", "Off.late"}));
    EXPECT_TRUE(r.started());
}

TEST_F(FrameOrderTest, ABehaviourAddedDuringTheFrameUpdatesStartsInTheNextFrame) {
    world.createObject("S").add<Spawner>().atFrame = 2;
    steps(3);
    // Created and enabled at once, but neither updated nor after-frame updated before it starts.
    EXPECT_EQ(Journal::inFrame(2), (Lines{"Spawned.create", "Spawned.enable", "Spawner.spawned"}));
    EXPECT_EQ(Journal::inFrame(3), (Lines{"Spawned.start", "Spawned.fixed", "Spawned.update", "Spawned.late"}));
}

TEST_F(FrameOrderTest, DestroyingDuringTheUpdateLoopKeepsTheLoopWhole) {
    Object& k = world.createObject("K");
    Killer& killer = k.add<Killer>();
    Recorder& b = recorder("B");
    Recorder& c = recorder("C");
    steps(1);
    killer.victims = {&c.object(), &b.object(), &k};
    Journal::clear();
    steps(1);
    // Everyone asked to go still runs this frame; removal comes at its end, in the order asked.
    EXPECT_EQ(Journal::inFrame(2), (Lines{"B.fixed", "C.fixed", "B.update", "C.update", "B.late", "C.late",
                                          "C.disable", "C.destroy", "B.disable", "B.destroy"}));
    steps(1);
    EXPECT_TRUE(Journal::inFrame(3).empty());
    EXPECT_TRUE(world.roots().empty());
}

}  // namespace
}  // namespace mc::test
