#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "platform/scene/SceneManager.h"

namespace mc {
namespace {

using test::ContactLog;

/// Hears like ContactLog, then ends its begin call on a missing reference.
class FailingLog : public ContactLog {
public:
    static void describe(ClassBuilder<FailingLog>&) {}
    void onTriggerBegin(Collider& other) override {
        ContactLog::onTriggerBegin(other);
        need(static_cast<Object*>(nullptr));
    }
};

/// On a trigger begin, deactivates the other object and destroys `victim`.
class Spoiler : public Behaviour {
public:
    static void describe(ClassBuilder<Spoiler>&) {}
    Object* victim = nullptr;
    void onTriggerBegin(Collider& other) override {
        other.object().setActive(false);
        if (victim) world().destroy(*victim);
    }
};

/// Hears like ContactLog, and writes "before start" for a contact heard before its start.
class StartWatcher : public ContactLog {
public:
    static void describe(ClassBuilder<StartWatcher>&) {}
    bool hasStarted = false;
    void onStart() override { hasStarted = true; }
    void onTriggerBegin(Collider& other) override { heard("begin", other); }
    void onTriggerStay(Collider& other) override { heard("stay", other); }

private:
    void heard(const char* kind, Collider& other) {
        if (!hasStarted) lines.push_back("before start");
        std::string(kind) == "begin" ? ContactLog::onTriggerBegin(other) : ContactLog::onTriggerStay(other);
    }
};

/// In the fixed step of frame `atFrame`, adds a StartWatcher to its object.
class WatcherAdder : public Behaviour {
public:
    static void describe(ClassBuilder<WatcherAdder>&) {}
    int atFrame = 0;
    StartWatcher* added = nullptr;
    void onFixedUpdate() override {
        if (clock().frameCount() == atFrame) added = &object().add<StartWatcher>();
    }
};

class SceneContactsTest : public test::PhysicsSceneFixture {
protected:
    /// A static trigger zone 2 wide at `position`, listening.
    ContactLog& zone(const std::string& name, Vec3 position) {
        Object& o = object(name, position);
        o.add<BoxCollider>().size = Vec3(2.0f);
        o.get<BoxCollider>()->isTrigger = true;
        return o.add<ContactLog>();
    }
    /// A kinematic ball that code moves, listening.
    ContactLog& visitor(const std::string& name, Vec3 position) {
        Object& o = object(name, position);
        o.add<SphereCollider>().radius = 0.25f;
        o.add<RigidBody>().isKinematic = true;
        return o.add<ContactLog>();
    }
};

TEST_F(SceneContactsTest, ATriggerBeginsLastsEveryStepAndEndsOnBothSides) {
    ContactLog& inside = zone("Zone", Vec3(0.0f));
    ContactLog& ball = visitor("Ball", Vec3(-3.0f, 0.0f, 0.0f));
    steps(2);
    EXPECT_TRUE(inside.lines.empty());

    ball.object().setPosition(Vec3(-0.5f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(inside.lines, std::vector<std::string>{"begin Ball"});
    EXPECT_EQ(ball.lines, std::vector<std::string>{"begin Zone"});
    steps(4);
    EXPECT_EQ(inside.count("stay"), 4);
    EXPECT_EQ(ball.count("stay"), 4);

    ball.object().setPosition(Vec3(3.0f, 0.0f, 0.0f));
    steps(3);
    EXPECT_EQ(inside.lines.back(), "end Ball");
    EXPECT_EQ(ball.lines.back(), "end Zone");
    EXPECT_EQ(inside.count("end"), 1);
    EXPECT_EQ(inside.lines.size(), 6u);
}

TEST_F(SceneContactsTest, ATriggerOnAnObjectThatCodeMovesFollowsIt) {
    ContactLog& inside = zone("Zone", Vec3(10.0f, 0.0f, 0.0f));
    visitor("Ball", Vec3(0.0f));
    steps(2);
    EXPECT_TRUE(inside.lines.empty());
    inside.object().setPosition(Vec3(0.5f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(inside.lines, std::vector<std::string>{"begin Ball"});
    // A parent moved by code carries its child's trigger along too.
    Object& parent = object("Carrier", Vec3(0.0f));
    inside.object().setParent(&parent);
    parent.setPosition(Vec3(20.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(inside.lines.back(), "end Ball");
}

TEST_F(SceneContactsTest, OnlyEnabledBehavioursOfActiveObjectsHearAndEachCallIsGuarded) {
    // A listener that ends its call on a missing reference does not keep the next from hearing.
    TypeRegistry::global().add<FailingLog>("FailingLog");
    ContactLog& first = zone("Zone", Vec3(0.0f));
    FailingLog& failing = first.object().add<FailingLog>();
    ContactLog& off = first.object().add<ContactLog>();
    off.setEnabled(false);
    ContactLog& last = first.object().add<ContactLog>();
    visitor("Ball", Vec3(0.0f));
    steps(1);
    EXPECT_EQ(first.lines, std::vector<std::string>{"begin Ball"});
    EXPECT_EQ(failing.lines, std::vector<std::string>{"begin Ball"});
    EXPECT_TRUE(off.lines.empty());
    EXPECT_EQ(last.lines, std::vector<std::string>{"begin Ball"});
}

TEST_F(SceneContactsTest, ABehaviourAddedDuringAStepHearsNothingBeforeItsStart) {
    TypeRegistry::global().add<StartWatcher>("StartWatcher");
    TypeRegistry::global().add<WatcherAdder>("WatcherAdder");
    ContactLog& inside = zone("Zone", Vec3(0.0f));
    WatcherAdder& adder = inside.object().add<WatcherAdder>();
    adder.atFrame = 3;
    visitor("Ball", Vec3(0.0f));
    steps(2);
    ASSERT_EQ(inside.lines.size(), 2u);  // the ball stays in the zone
    steps(1);
    ASSERT_NE(adder.added, nullptr);
    // Added in the step's fixed update, before its contacts were handed out: it waits for its start.
    EXPECT_EQ(inside.lines.size(), 3u);
    EXPECT_TRUE(adder.added->lines.empty());
    steps(2);
    EXPECT_TRUE(adder.added->hasStarted);
    EXPECT_EQ(adder.added->lines, (std::vector<std::string>{"stay Ball", "stay Ball"}));
}

struct Removal {
    const char* name;
    void (*remove)(World& world, Object& leaving);
};

class SceneContactEndTest : public SceneContactsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(SceneContactEndTest, TheSurvivorHearsTheEndAndTheLeaverHearsNothing) {
    ContactLog& survivor = zone("Zone", Vec3(0.0f));
    ContactLog& leaver = visitor("Ball", Vec3(0.0f));
    leaver.object().setTag("Player");
    steps(2);
    ASSERT_EQ(survivor.lines, (std::vector<std::string>{"begin Ball", "stay Ball"}));
    const std::size_t heard = leaver.lines.size();

    GetParam().remove(world, leaver.object());
    steps(1);  // the removal happens at the end of this frame, or during it
    steps(2);
    ASSERT_EQ(survivor.count("end"), 1);
    EXPECT_EQ(survivor.lines.back(), "end Ball");
    EXPECT_EQ(survivor.tags.back(), "Player");  // the survivor can still tell who left
    if (world.findPath("Ball")) {
        EXPECT_EQ(leaver.lines.size(), heard);  // still there, switched off: it hears nothing
    }
    steps(2);
    EXPECT_EQ(survivor.count("end"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SceneContactEndTest,
    ::testing::Values(Removal{"Destroyed", [](World& w, Object& o) { w.destroy(o); }},
                      Removal{"Deactivated", [](World&, Object& o) { o.setActive(false); }},
                      Removal{"ColliderDisabled", [](World&, Object& o) { o.get<Collider>()->setEnabled(false); }},
                      Removal{"ParentDestroyed",
                              [](World& w, Object& o) {
                                  Object& parent = w.createObject("Parent");
                                  o.setParent(&parent);
                                  w.destroy(parent);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneContactsTest, TheSurvivorOfADestroyedTriggerHearsItsEndToo) {
    ContactLog& inside = zone("Zone", Vec3(0.0f));
    ContactLog& ball = visitor("Ball", Vec3(0.0f));
    inside.object().setTag("Grass");
    steps(1);
    world.destroy(inside.object());
    steps(2);
    ASSERT_EQ(ball.count("end"), 1);
    EXPECT_EQ(ball.lines.back(), "end Zone");
    EXPECT_EQ(ball.tags.back(), "Grass");
}

TEST_F(SceneContactsTest, TriggersMadeWhereDestroyedOnesStoodAreHeardAsThemselves) {
    // Each zone takes the key and the body record its predecessor left: the ball must hear every
    // zone begin and end under its own name, and nothing of a zone once its end is heard.
    ContactLog& ball = visitor("Ball", Vec3(0.0f));
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        ContactLog& inside = zone("Zone" + std::to_string(i), Vec3(0.0f));
        steps(2);
        EXPECT_EQ(inside.lines.front(), "begin Ball");
        world.destroy(inside.object());
        steps(2);
    }
    for (const std::string& line : ball.lines)
        if (line.rfind("stay ", 0) != 0) heard.push_back(line);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin Zone0", "end Zone0", "begin Zone1", "end Zone1", "begin Zone2",
                                               "end Zone2"}));
}

TEST_F(SceneContactsTest, ABehaviourThatDestroysAndDeactivatesDuringItsCallDoesNotBreakTheWalk) {
    // Two zones overlap the ball; the first to hear deactivates the ball and destroys the second
    // zone. The second zone still hears its begin in this step; the ends follow in the next.
    TypeRegistry::global().add<Spoiler>("Spoiler");
    std::vector<std::string> journal;
    ContactLog& first = zone("First", Vec3(0.0f));
    ContactLog& second = zone("Second", Vec3(0.5f, 0.0f, 0.0f));
    first.object().add<Spoiler>().victim = &second.object();
    ContactLog& ball = visitor("Ball", Vec3(0.25f, 0.0f, 0.0f));
    for (ContactLog* log : {&first, &second, &ball}) log->journal = &journal;
    steps(1);
    // The ball, switched off by the first call, hears nothing more; the doomed zone still hears.
    EXPECT_EQ(journal, (std::vector<std::string>{"First: begin Ball", "Second: begin Ball"}));
    EXPECT_FALSE(ball.object().activeInHierarchy());
    EXPECT_EQ(world.findPath("Second"), nullptr);
    journal.clear();
    steps(1);
    EXPECT_EQ(journal, std::vector<std::string>{"First: end Ball"});
}

TEST_F(SceneContactsTest, TwoStaticCollidersNeverPairButAMoverDoes) {
    ContactLog& inside = zone("Zone", Vec3(0.0f));
    Object& wall = object("Wall", Vec3(0.5f, 0.0f, 0.0f));
    wall.add<BoxCollider>();
    Object& walker = object("Walker", Vec3(-0.5f, -1.0f, 0.0f));
    walker.add<CharacterMover>();
    steps(2);
    EXPECT_EQ(inside.lines, (std::vector<std::string>{"begin Walker", "stay Walker"}));
}

TEST_F(SceneContactsTest, ACollisionBeginReachesBothSidesWithPointAndNormal) {
    Object& ground = floor();
    ContactLog& groundLog = ground.add<ContactLog>();
    Object& ball = object("Ball", Vec3(0.0f, 2.0f, 0.0f));
    ball.add<SphereCollider>();
    ball.add<RigidBody>();
    ContactLog& ballLog = ball.add<ContactLog>();
    steps(100);
    EXPECT_EQ(groundLog.lines, std::vector<std::string>{"hit Ball"});
    ASSERT_EQ(ballLog.lines, std::vector<std::string>{"hit Floor"});
    EXPECT_EQ(ballLog.lastCollision.object, &ground);
    EXPECT_EQ(ballLog.lastCollision.collider, ground.get<Collider>());
    EXPECT_GT(ballLog.lastCollision.normal.y, 0.9f);   // from the floor up to the ball
    EXPECT_LT(groundLog.lastCollision.normal.y, -0.9f);  // from the ball down to the floor
    EXPECT_NEAR(ballLog.lastCollision.point.y, 0.0f, 0.1f);
}

TEST_F(SceneContactsTest, ATriggerOnARigidBodyFollowsItAndNeverHearsItsOwnBody) {
    Object& ground = floor();
    (void)ground;
    Object& crate = object("Crate", Vec3(0.0f, 3.0f, 0.0f));
    crate.add<BoxCollider>();
    auto& reach = crate.add<SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 2.0f;
    crate.add<RigidBody>().freezeRotation = true;
    ContactLog& crateLog = crate.add<ContactLog>();
    Object& player = object("Player", Vec3(2.0f, 0.0f, 0.0f));
    player.add<CharacterMover>();
    steps(100);
    // The crate fell onto the floor, its reach came down with it and met the player (and the floor).
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_EQ(std::count(crateLog.lines.begin(), crateLog.lines.end(), "begin Player"), 1);
    EXPECT_EQ(std::count(crateLog.lines.begin(), crateLog.lines.end(), "begin Crate"), 0);
}

TEST_F(SceneContactsTest, ParticleHitsReachTheBehavioursOfTheHitObject) {
    Object& target = object("Target", Vec3(0.0f, 0.0f, 3.0f));
    target.add<BoxCollider>();
    ContactLog& log = target.add<ContactLog>();
    Object& hose = object("Hose", Vec3(0.0f));
    hose.setActive(false);
    ParticleSystem& spray = hose.add<ParticleSystem>();
    spray.rate = 0.0f;
    spray.burst = 3;
    spray.spread = 0.0f;
    spray.speed = 10.0f;
    spray.looping = false;
    spray.collision = true;
    hose.setActive(true);  // plays on enable
    EXPECT_TRUE(spray.isPlaying());
    steps(30);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"particle Hose", "particle Hose", "particle Hose"}));
    EXPECT_EQ(spray.particleCount(), 0u);
}

TEST_F(SceneContactsTest, OverlapSphereGivesCollidersOfMaskedLayersInCreationOrder) {
    Object& a = object("A", Vec3(1.0f, 0.0f, 0.0f), 1);
    a.add<BoxCollider>();
    Object& b = object("B", Vec3(-1.0f, 0.0f, 0.0f), 2);
    b.add<SphereCollider>().isTrigger = true;
    Object& c = object("C", Vec3(0.0f, 1.0f, 0.0f), 1);
    c.add<BoxCollider>();
    c.add<SphereCollider>().center = Vec3(0.0f, 0.5f, 0.0f);
    c.add<RigidBody>().isKinematic = true;
    Object& far = object("Far", Vec3(10.0f, 0.0f, 0.0f), 1);
    far.add<BoxCollider>();
    Object& off = object("Off", Vec3(0.0f, -1.0f, 0.0f), 1);
    off.add<BoxCollider>().setEnabled(false);

    const auto all = physics().overlapSphere(Vec3(0.0f), 1.0f);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], a.get<Collider>());
    EXPECT_EQ(all[1], b.get<Collider>());
    EXPECT_EQ(all[2], c.getAll<Collider>()[0]);  // a rigid body gives each of its colliders
    EXPECT_EQ(all[3], c.getAll<Collider>()[1]);
    const auto layerOne = physics().overlapSphere(Vec3(0.0f), 1.0f, layerBit(1));
    EXPECT_EQ(layerOne.size(), 3u);
    EXPECT_TRUE(physics().overlapSphere(Vec3(0.0f), 1.0f, layerBit(5)).empty());
}

TEST_F(SceneContactsTest, AShellFasterThanItsSizeIsHeardByTheThinGateItCrosses) {
    Object& gate = object("Gate");
    gate.setLocalScale(Vec3(0.2f, 4.0f, 4.0f));
    gate.add<BoxCollider>().isTrigger = true;
    auto& gateLog = gate.add<test::ContactLog>();
    Object& shell = object("Shell", Vec3(-3.3f, 0.0f, 0.0f));
    shell.add<SphereCollider>().radius = 0.1f;
    RigidBody& body = shell.add<RigidBody>();
    body.useGravity = false;
    auto& shellLog = shell.add<test::ContactLog>();
    steps(1);
    body.setVelocity(Vec3(200.0f, 0.0f, 0.0f));
    steps(5);
    EXPECT_GT(shell.position().x, 10.0f);
    EXPECT_EQ(gateLog.lines, (std::vector<std::string>{"begin Shell", "end Shell"}));
    EXPECT_EQ(shellLog.lines, (std::vector<std::string>{"begin Gate", "end Gate"}));
}

TEST_F(SceneContactsTest, ANewSceneStartsAFreshPhysicsWorld) {
    ASSERT_TRUE(world.scenes().loadList().ok());
    Object& box = object("Box");
    box.add<BoxCollider>();
    steps(1);
    EXPECT_EQ(physics().overlapSphere(Vec3(0.0f), 1.0f).size(), 1u);
    ASSERT_TRUE(world.scenes().loadNow("alpha").ok());
    EXPECT_TRUE(physics().overlapSphere(Vec3(0.0f), 1.0f).empty());
    steps(2);
}

}  // namespace
}  // namespace mc
