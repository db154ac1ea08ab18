/*
 * Steps small PhysicsWorld scenes and checks the contact events a step leaves behind: begin, stay
 * and end for triggers, a single begin for solid contacts. Changes made between steps, such as
 * moving, disabling or destroying a body, show up as events after the next step, so the tests
 * change the world, call step and then read contactEvents(). The user numbers and ids given at
 * creation tell which object stands on side a and which on side b. Boxes are given by half
 * extents, so whether two shapes overlap follows from simple sums on their positions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"

namespace mc {
namespace {

using test::dynamicSphere;
using test::floorBox;
using test::staticBox;
using test::triggerBox;

constexpr float kStep = 0.02f;

/// The events of the last step of one kind, as (kind, a user, b user).
std::vector<ContactKind> kinds(const PhysicsWorld& world) {
    // Keeps the order in which the world reports the events, so comparing the result checks their
    // number and order as well as their kinds.
    std::vector<ContactKind> out;
    for (const ContactEvent& e : world.contactEvents()) out.push_back(e.kind);
    return out;
}

BodySettings floatingSphere(glm::vec3 position, std::uint64_t user) {
    BodySettings s = dynamicSphere(position, 0.25f, 1.0f, user);
    // Without gravity the sphere stays where a test puts it, so its overlaps depend on the given
    // position and velocity alone.
    s.useGravity = false;
    return s;
}

TEST(ContactEventsTest, TriggerBeginsLastsEveryStepAndEnds) {
    PhysicsWorld world;
    const BodyId trigger = world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 7));
    BodySettings visitor = floatingSphere(glm::vec3(-3.0f, 0.0f, 0.0f), 9);
    // Kinematic, so the visitor goes where setPosition puts it and nothing else moves it.
    visitor.kinematic = true;
    const BodyId body = world.createBody(visitor);

    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());

    // The trigger spans -1 to 1 on x. At -3 the sphere of radius 0.25 ended at -2.75, well
    // outside; at -0.5 it lies wholly inside.
    world.setPosition(body, glm::vec3(-0.5f, 0.0f, 0.0f));
    world.step(kStep);
    // An ASSERT rather than an EXPECT, since the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerBegin});
    const ContactEvent begin = world.contactEvents()[0];
    EXPECT_EQ(begin.a.collider, BodyOrMover(trigger));
    EXPECT_EQ(begin.a.user, 7u);
    EXPECT_EQ(begin.b.collider, BodyOrMover(body));
    EXPECT_EQ(begin.b.user, 9u);

    // Positions run from -0.5 to 0.3, all inside. The first pass leaves the body where it was, so
    // a stay is expected with and without movement.
    for (int i = 0; i < 5; ++i) {
        world.setPosition(body, glm::vec3(-0.5f + 0.2f * static_cast<float>(i), 0.0f, 0.0f));
        world.step(kStep);
        EXPECT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerStay}) << "step " << i;
    }

    world.setPosition(body, glm::vec3(3.0f, 0.0f, 0.0f));
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    // Neither side is marked removed: both bodies still exist and have merely parted.
    EXPECT_FALSE(world.contactEvents()[0].a.removed);
    EXPECT_FALSE(world.contactEvents()[0].b.removed);

    // The end is reported for one step only; after it the pair is forgotten.
    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST(ContactEventsTest, TriggerSideIsAlwaysFirstWhateverTheCreationOrder) {
    PhysicsWorld world;
    // The body is made before the trigger, the reverse of the first test, so side a cannot simply
    // be the older of the two.
    const BodyId body = world.createBody(floatingSphere(glm::vec3(0.0f), 1));
    const BodyId trigger = world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 2));
    world.step(kStep);
    ASSERT_EQ(world.contactEvents().size(), 1u);
    EXPECT_EQ(world.contactEvents()[0].a.collider, BodyOrMover(trigger));
    EXPECT_EQ(world.contactEvents()[0].b.collider, BodyOrMover(body));
}

TEST(ContactEventsTest, DestroyingABodyEndsItsTriggerContactsMarkedRemoved) {
    PhysicsWorld world;
    world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 7));
    const BodyId body = world.createBody(floatingSphere(glm::vec3(0.0f), 9));
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerBegin});

    // The id becomes invalid at once, but the end event arrives with the next step.
    world.destroyBody(body);
    EXPECT_FALSE(world.isValid(body));
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    const ContactEvent& end = world.contactEvents()[0];
    EXPECT_FALSE(end.a.removed);
    EXPECT_TRUE(end.b.removed);
    EXPECT_EQ(end.b.user, 9u);  // still known, so the survivor can be told who left

    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST(ContactEventsTest, DestroyingTheTriggerMarksTheTriggerSide) {
    PhysicsWorld world;
    const BodyId trigger = world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 7));
    world.createBody(floatingSphere(glm::vec3(0.0f), 9));
    world.step(kStep);
    // The mirror of the test above: the removed mark follows the side that went away, here side a.
    world.destroyBody(trigger);
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    EXPECT_TRUE(world.contactEvents()[0].a.removed);
    EXPECT_FALSE(world.contactEvents()[0].b.removed);
}

TEST(ContactEventsTest, DisablingABodyEndsItsContactsAndEnablingBeginsThemAgain) {
    PhysicsWorld world;
    world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 7));
    const BodyId body = world.createBody(floatingSphere(glm::vec3(0.0f), 9));
    world.step(kStep);

    world.setEnabled(body, false);
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    // A disabled body counts as removed for the event although its id stays valid, so `removed`
    // does not imply that the body was destroyed.
    EXPECT_TRUE(world.contactEvents()[0].b.removed);
    EXPECT_TRUE(world.isValid(body));

    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());

    // The body has not moved, yet enabling it gives a fresh begin and not a stay, because the end
    // closed the old contact.
    world.setEnabled(body, true);
    world.step(kStep);
    EXPECT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerBegin});
}

TEST(ContactEventsTest, TakingAllShapesOfABodyEndsItsContactsMarkedRemoved) {
    PhysicsWorld world;
    world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f), 7));
    const BodyId body = world.createBody(floatingSphere(glm::vec3(0.0f), 9));
    world.step(kStep);
    // The body itself lives on without shapes; losing the last of them marks its side as removed,
    // just as disabling does.
    world.setShapes(body, {});
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    EXPECT_FALSE(world.contactEvents()[0].a.removed);
    EXPECT_TRUE(world.contactEvents()[0].b.removed);
}

TEST(ContactEventsTest, ALastingContactIsReportedBeforeAnEndingOne) {
    // Leaving one of two overlapping zones: the zone still held stays first, then the other ends.
    PhysicsWorld world;
    // The left zone spans -1.5 to 0.5 on x and the right one -0.5 to 1.5, so a sphere of radius
    // 0.25 at 0 is in both.
    const BodyId left = world.createBody(triggerBox(glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec3(1.0f), 1));
    const BodyId right = world.createBody(triggerBox(glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(1.0f), 2));
    BodySettings visitor = floatingSphere(glm::vec3(0.0f), 3);
    visitor.kinematic = true;
    const BodyId body = world.createBody(visitor);
    world.step(kStep);
    ASSERT_EQ(kinds(world), (std::vector<ContactKind>{ContactKind::TriggerBegin, ContactKind::TriggerBegin}));

    // At 1.2 the sphere covers 0.95 to 1.45: clear of the left zone, still inside the right one.
    // The left zone was created first, so reporting in creation order would put the end first and
    // fail here.
    world.setPosition(body, glm::vec3(1.2f, 0.0f, 0.0f));
    world.step(kStep);
    ASSERT_EQ(kinds(world), (std::vector<ContactKind>{ContactKind::TriggerStay, ContactKind::TriggerEnd}));
    EXPECT_EQ(world.contactEvents()[0].a.collider, BodyOrMover(right));
    EXPECT_EQ(world.contactEvents()[1].a.collider, BodyOrMover(left));
}

TEST(ContactEventsTest, TwoStaticBodiesNeverPair) {
    PhysicsWorld world;
    world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f)));
    // The boxes overlap from -0.5 to 1 on x, so the silence comes from both being static and not
    // from distance.
    world.createBody(staticBox(glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(1.0f)));
    for (int i = 0; i < 3; ++i) {
        world.step(kStep);
        EXPECT_TRUE(world.contactEvents().empty());
    }
}

TEST(ContactEventsTest, LayersOutsideTheMaskRaiseNothing) {
    PhysicsWorld world;
    BodySettings zone = triggerBox(glm::vec3(0.0f), glm::vec3(1.0f));
    // The zone accepts layer 0 alone while the sphere sits on layer 5, so the full overlap at the
    // origin must raise nothing.
    zone.mask = layerBit(0);
    world.createBody(zone);
    BodySettings other = floatingSphere(glm::vec3(0.0f), 1);
    other.layer = 5;
    world.createBody(other);
    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST(ContactEventsTest, ATriggerNeverPushesAndKeepsReportingWhileTheBodyPassesThrough) {
    PhysicsWorld world;
    // The trigger fills y from -2 to 0 and there is no floor. The ball of radius 0.25 touches it
    // while its centre is between 0.25 and -2.25, which takes many steps of the fall.
    world.createBody(triggerBox(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(5.0f, 1.0f, 5.0f)));
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.25f));
    int begins = 0, stays = 0, ends = 0;
    for (int i = 0; i < 150; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents()) {
            // Each comparison adds 0 or 1, so the three sums count the events by kind over the
            // whole fall.
            begins += e.kind == ContactKind::TriggerBegin;
            stays += e.kind == ContactKind::TriggerStay;
            ends += e.kind == ContactKind::TriggerEnd;
        }
    }
    // Below -3 the ball has left the trigger's underside at -2 behind, so it was not held up.
    EXPECT_LT(world.position(ball).y, -3.0f);
    EXPECT_EQ(begins, 1);
    EXPECT_GT(stays, 3);
    EXPECT_EQ(ends, 1);
}

TEST(ContactEventsTest, ABodyAsleepInsideATriggerStillStays) {
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f)));
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 0.5f, 0.0f), 0.5f));
    // Eight seconds of simulated time, for the ball resting on the floor to fall asleep.
    for (int i = 0; i < 400; ++i) world.step(kStep);
    // If the ball were still awake, the stay checked below would prove nothing about sleeping
    // bodies.
    ASSERT_FALSE(world.isAwake(ball));
    world.step(kStep);
    bool stayed = false;
    for (const ContactEvent& e : world.contactEvents()) stayed |= e.kind == ContactKind::TriggerStay;
    EXPECT_TRUE(stayed);
}

TEST(ContactEventsTest, ACollisionBeginsOnceWithANormalFromBTowardsA) {
    PhysicsWorld world;
    const BodyId ground = world.createBody(floorBox());
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 2.0f, 0.0f), 0.5f, 1.0f, 5));
    int begins = 0;
    for (int i = 0; i < 200; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents()) {
            // Solid contacts raise a begin and nothing later, so any other kind during these 4
            // seconds is a failure.
            ASSERT_EQ(e.kind, ContactKind::CollisionBegin);
            ++begins;
            EXPECT_EQ(e.a.collider, BodyOrMover(ground));
            EXPECT_EQ(e.b.collider, BodyOrMover(ball));
            EXPECT_EQ(e.b.user, 5u);
            // Side a is the floor and side b the ball, so a normal from b towards a points down,
            // close to (0, -1, 0).
            EXPECT_LT(e.normal.y, -0.9f);  // from the ball down towards the floor
            EXPECT_NEAR(e.point.y, 0.0f, 0.1f);
        }
    }
    // The ball goes on resting on the floor after landing, and that lasting contact must not be
    // reported again.
    EXPECT_EQ(begins, 1);
}

TEST(ContactEventsTest, SolidBodiesThatPartRaiseNoTriggerEvents) {
    // A ball lands on the floor, is lifted away and lands again: two begins, nothing of a trigger.
    PhysicsWorld world;
    world.createBody(floorBox());
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, 1.0f, 5));
    // Two floating balls pushed into each other bounce apart.
    const BodyId left = world.createBody(floatingSphere(glm::vec3(10.0f, 3.0f, 0.0f), 6));
    // The balls have a radius of 0.25 and centres 1 apart, leaving a gap of 0.5. Closing at 4
    // units per second they meet after 0.125 s, within the first seven steps.
    const BodyId right = world.createBody(floatingSphere(glm::vec3(11.0f, 3.0f, 0.0f), 7));
    world.setLinearVelocity(left, glm::vec3(2.0f, 0.0f, 0.0f));
    world.setLinearVelocity(right, glm::vec3(-2.0f, 0.0f, 0.0f));
    int begins = 0;
    // A failing ASSERT leaves only this lambda, not the test, which is why the checks after each
    // run still execute. The begins add up across both runs.
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.contactEvents()) {
                ASSERT_EQ(e.kind, ContactKind::CollisionBegin) << "step " << i;
                ++begins;
            }
        }
    };
    run(60);
    // One begin for the ball landing on the floor and one for the floating pair.
    EXPECT_EQ(begins, 2);
    // Touching centres are 0.5 apart, so more than 0.6 means the pair has really separated, and no
    // end event came of it.
    EXPECT_GT(world.position(right).x - world.position(left).x, 0.6f) << "the floating balls never parted";
    world.setPosition(ball, glm::vec3(0.0f, 3.0f, 0.0f));
    // Clears any speed left from before, so the second fall starts from rest.
    world.setLinearVelocity(ball, glm::vec3(0.0f));
    run(100);
    EXPECT_EQ(begins, 3) << "the lifted ball did not land again";
}

TEST(ContactEventsTest, AMoverRaisesTriggerContactsAndIsNotBlockedByTriggers) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const BodyId zone = world.createBody(triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f), 4));
    const MoverId mover = world.createMover(test::standingMover(glm::vec3(-3.0f, 0.0f, 0.0f), 8));
    std::vector<ContactKind> seen;
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 carry the mover from x = -3 to 3, right through the zone between -1
        // and 1.
        world.move(mover, glm::vec3(0.1f, 0.0f, 0.0f));
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents()) {
            // Leaves out contacts whose side a is something other than the zone.
            if (e.a.collider != BodyOrMover(zone)) continue;
            EXPECT_EQ(e.b.collider, BodyOrMover(mover));
            EXPECT_EQ(e.b.user, 8u);
            // Repeats of the same kind are folded into one entry, so the many stays count once and
            // the list shows just the order of the phases.
            if (seen.empty() || seen.back() != e.kind) seen.push_back(e.kind);
        }
    }
    // The full 6 units were covered, so the zone held nothing back.
    EXPECT_NEAR(world.position(mover).x, 3.0f, 1e-3f);
    EXPECT_EQ(seen, (std::vector<ContactKind>{ContactKind::TriggerBegin, ContactKind::TriggerStay,
                                              ContactKind::TriggerEnd}));
}

TEST(ContactEventsTest, DestroyingAMoverEndsItsTriggerContacts) {
    PhysicsWorld world;
    world.createBody(triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f), 4));
    const MoverId mover = world.createMover(test::standingMover(glm::vec3(0.0f), 8));
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerBegin});
    world.destroyMover(mover);
    world.step(kStep);
    ASSERT_EQ(kinds(world), std::vector<ContactKind>{ContactKind::TriggerEnd});
    EXPECT_TRUE(world.contactEvents()[0].b.removed);
    // The event still carries the destroyed mover's id, so a listener can tell which one left.
    EXPECT_EQ(world.contactEvents()[0].b.collider, BodyOrMover(mover));
}

TEST(ContactEventsTest, TwoWorldsKeepTheirContactsApart) {
    PhysicsWorld first;
    PhysicsWorld second;
    first.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f)));
    first.createBody(floatingSphere(glm::vec3(0.0f), 1));
    // Same place as the first world's trigger, but this world has none; contacts shared between
    // worlds would show up here.
    second.createBody(floatingSphere(glm::vec3(0.0f), 2));
    first.step(kStep);
    second.step(kStep);
    EXPECT_EQ(first.contactEvents().size(), 1u);
    EXPECT_TRUE(second.contactEvents().empty());
}

// Shells and bullets: a small body travelling much further than its size in one step crosses a
// thin trigger between two steps. Wherever it starts, the trigger sees exactly one begin and then
// one end, with the trigger as side a.
struct FastCrossingCase {
    // Also becomes part of the test's name, so it must hold only characters googletest accepts
    // there: letters, digits and underscores.
    const char* name;
    float speed;      // world units per second along x
    float thickness;  // of the trigger along x
    bool boxShaped;   // a small box instead of a ball of radius 0.1
    bool compound;    // the ball as one of two shapes of its body
};

// Found by googletest through the argument's namespace, so failures show the case's name instead
// of its raw bytes.
void PrintTo(const FastCrossingCase& c, std::ostream* os) { *os << c.name; }

class FastCrossingTest : public ::testing::TestWithParam<FastCrossingCase> {};

TEST_P(FastCrossingTest, EveryStartSeesOneBeginThenOneEnd) {
    const FastCrossingCase c = GetParam();
    constexpr int kStarts = 20;
    // At 200 units per second this is 4 units, twenty times the thickness of a 0.2 gate, so
    // testing for overlap at the end of each step would usually miss the crossing.
    const float travel = c.speed * kStep;
    for (int start = 0; start < kStarts; ++start) {
        PhysicsWorld world;
        world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(c.thickness / 2.0f, 2.0f, 2.0f), 7));
        // Start offsets spread over one step's travel, so the trigger falls anywhere between steps.
        const float x = -3.0f - travel * static_cast<float>(start) / kStarts;
        BodySettings shell = floatingSphere(glm::vec3(x, 0.0f, 0.0f), 9);
        // Replaces the helper's larger sphere, making the body small against its travel.
        shell.shapes = {c.boxShaped ? ShapeSettings::box(glm::vec3(0.08f)) : ShapeSettings::sphere(0.1f)};
        // The second sphere sits 1.5 to the side, still within the trigger's half width of 2, so
        // both shapes cross it. The body must still give one begin and one end, not one per shape.
        if (c.compound) shell.shapes.push_back(ShapeSettings::sphere(0.1f, glm::vec3(0.0f, 0.0f, 1.5f)));
        shell.linearVelocity = glm::vec3(c.speed, 0.0f, 0.0f);
        const BodyId body = world.createBody(shell);
        std::vector<ContactKind> seen;
        // Runs until the body is well past the trigger. The slow case moves 0.08 a step and needs
        // about 115 steps, so the cap of 200 only stops a body that got stuck.
        for (int i = 0; i < 200 && world.position(body).x < 6.0f + travel; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.contactEvents()) {
                ASSERT_EQ(e.a.user, 7u);
                ASSERT_EQ(e.b.user, 9u);
                // Stays are left out because their number depends on speed and starting point.
                if (e.kind != ContactKind::TriggerStay) seen.push_back(e.kind);
            }
        }
        // One more step, so that an end reported a step late is still collected.
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents())
            if (e.kind != ContactKind::TriggerStay) seen.push_back(e.kind);
        EXPECT_EQ(seen, (std::vector<ContactKind>{ContactKind::TriggerBegin, ContactKind::TriggerEnd}))
            << "starting at x = " << x;
    }
}

// The cases lie on both sides of the limit where a step can jump the trigger. At 15 units per
// second the ball moves 0.3 a step, while ball and gate together span 0.22, so it can just be
// missed; at 4 it moves 0.08 against 0.4 and is seen inside on several steps.
INSTANTIATE_TEST_SUITE_P(
    Speeds, FastCrossingTest,
    ::testing::Values(FastCrossingCase{"ShellThroughAThinGate", 200.0f, 0.2f, false, false},
                      FastCrossingCase{"BulletThroughAWideGate", 100.0f, 1.0f, false, false},
                      FastCrossingCase{"FastBoxThroughAThinGate", 300.0f, 0.05f, true, false},
                      FastCrossingCase{"CompoundShell", 200.0f, 0.2f, false, true},
                      FastCrossingCase{"JustFasterThanItsSize", 15.0f, 0.02f, false, false},
                      FastCrossingCase{"SlowBall", 4.0f, 0.2f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactEventsTest, AFastBodyThatStopsInsideATriggerBeginsOnceAndStays) {
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.1f, 3.0f, 3.0f), 5));  // a wall inside
    world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(2.5f, 2.0f, 2.0f), 7));
    BodySettings shell = floatingSphere(glm::vec3(-8.0f, 0.0f, 0.0f), 9);
    shell.shapes = {ShapeSettings::sphere(0.1f)};
    // The shell covers 3 units a step and the wall is only 0.2 thick, so without continuous
    // collision it could jump the wall and leave the trigger.
    shell.continuousCollision = true;
    shell.linearVelocity = glm::vec3(150.0f, 0.0f, 0.0f);
    world.createBody(shell);
    int begins = 0, ends = 0, stays = 0;
    for (int i = 0; i < 40; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents()) {
            // Skips the hit on the wall, where neither side carries the trigger's number 7.
            if (e.a.user != 7u) continue;
            begins += e.kind == ContactKind::TriggerBegin;
            ends += e.kind == ContactKind::TriggerEnd;
            stays += e.kind == ContactKind::TriggerStay;
        }
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    // The shell reaches the trigger's face at -2.5 in the second step, which leaves about 38 of
    // the 40 steps for stays.
    EXPECT_GT(stays, 30);
}

}  // namespace
}  // namespace mc
