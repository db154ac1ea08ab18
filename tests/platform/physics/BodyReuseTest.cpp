// A removed body's slot and record are taken again by the next body made, Bullet objects and
// all. A body made there must behave bit for bit as one made in a new record, and the handle of
// the removed body must still read as gone.
//
// Each case runs the same scene twice. The body `gone` lives a while and is removed; then, in
// the pooled run, the body `next` is made (taking `gone`'s record) before a disabled spare; in
// the fresh run the spare is made first and takes the record, so that `next` gets a new one. A
// disabled body never enters Bullet's world, so both runs hand Bullet the same calls in the same
// order, and the traces must match byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"

namespace mc {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr std::uint64_t kGone = 50;
constexpr std::uint64_t kNext = 60;
constexpr std::uint64_t kSpare = 70;

BodySettings shotSphere(glm::vec3 position) {
    BodySettings s;
    s.shapes.push_back(ShapeSettings::sphere(0.1f));
    s.position = position;
    s.trigger = true;
    s.kinematic = true;
    s.mass = 0.1f;
    s.useGravity = false;
    return s;
}

BodySettings twoBoxes(glm::vec3 position) {
    BodySettings s = test::dynamicBox(position, glm::vec3(0.3f), 3.0f);
    ShapeSettings second = ShapeSettings::box(glm::vec3(0.2f, 0.5f, 0.2f));
    second.centre = glm::vec3(0.4f, 0.2f, 0.0f);
    second.rotation = glm::angleAxis(0.4f, glm::vec3(0.0f, 0.0f, 1.0f));
    s.shapes.push_back(second);
    return s;
}

BodySettings turnedBox(glm::vec3 position) {
    BodySettings s = test::dynamicBox(position, glm::vec3(0.4f, 0.2f, 0.3f), 2.0f);
    s.shapes[0].rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
    return s;
}

BodySettings oddSphere(glm::vec3 position) {
    // Everything a record could carry over into the next body set away from its default.
    BodySettings s = test::dynamicSphere(position, 0.3f, 4.0f);
    s.continuousCollision = true;
    s.freezeRotation = true;
    s.useGravity = false;
    s.canSleep = false;
    s.friction = 0.1f;
    s.restitution = 0.8f;
    s.linearDamping = 0.5f;
    s.angularDamping = 0.9f;
    s.linearVelocity = glm::vec3(3.0f, 0.0f, 1.0f);
    s.layer = 3;
    s.group = 77;
    return s;
}

BodySettings shapeless(glm::vec3 position) {
    BodySettings s;
    s.position = position;
    s.mass = 1.0f;
    return s;
}

/// What the removed body and the body made after it are.
struct ReuseCase {
    std::string name;
    BodySettings (*gone)(glm::vec3);
    BodySettings (*next)(glm::vec3);
    bool reshape;  ///< the new body changes its shapes on the way
};

void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }

BodySettings dynamicBox(glm::vec3 p) { return test::dynamicBox(p, glm::vec3(0.35f), 2.0f); }
BodySettings dynamicSphere(glm::vec3 p) { return test::dynamicSphere(p, 0.4f, 1.5f); }
BodySettings staticBlock(glm::vec3 p) { return test::staticBox(p, glm::vec3(0.5f)); }
BodySettings triggerBlock(glm::vec3 p) { return test::triggerBox(p, glm::vec3(0.6f)); }

template <class T>
void keep(std::vector<unsigned char>& record, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    record.insert(record.end(), bytes, bytes + sizeof(value));
}

struct ReuseRun {
    std::vector<unsigned char> trace;
    BodyId gone;
    BodyId next;
    BodyId spare;
};

/// The scene of one case; `pooled` makes the new body before the spare.
ReuseRun run(const ReuseCase& c, bool pooled) {
    PhysicsWorld world;
    ReuseRun out;
    world.createBody(test::floorBox());
    world.createBody(test::staticBox(glm::vec3(3.0f, 1.0f, 0.0f), glm::vec3(0.3f, 1.0f, 3.0f), 2));
    world.createBody(test::triggerBox(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.5f, 0.5f, 1.5f), 3));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back(world.createBody(
            test::dynamicSphere(glm::vec3(-1.0f + 0.5f * static_cast<float>(i), 1.0f + 0.7f * static_cast<float>(i), 0.2f),
                                0.25f, 1.0f, 10 + static_cast<std::uint64_t>(i))));
    BodySettings gone = c.gone(glm::vec3(0.2f, 0.6f, -0.3f));
    gone.user = kGone;
    out.gone = world.createBody(gone);

    auto note = [&](int step) {
        for (BodyId id : bodies) {
            keep(out.trace, world.position(id));
            keep(out.trace, world.rotation(id));
            keep(out.trace, world.linearVelocity(id));
            keep(out.trace, world.angularVelocityRad(id));
        }
        if (world.isValid(out.next)) {
            keep(out.trace, world.position(out.next));
            keep(out.trace, world.rotation(out.next));
            keep(out.trace, world.linearVelocity(out.next));
            keep(out.trace, world.isAwake(out.next));
        }
        for (const ContactEvent& e : world.contactEvents()) {
            keep(out.trace, step);
            keep(out.trace, e.kind);
            keep(out.trace, e.a.user);
            keep(out.trace, e.b.user);
            keep(out.trace, e.a.removed);
            keep(out.trace, e.b.removed);
            keep(out.trace, e.point);
            keep(out.trace, e.normal);
        }
    };

    int step = 0;
    for (; step < 40; ++step) {
        if (world.isKinematic(out.gone)) world.setPosition(out.gone, glm::vec3(0.2f, 0.6f, -1.0f + 0.05f * static_cast<float>(step)));
        world.step(kStep);
        note(step);
    }
    world.destroyBody(out.gone);
    BodySettings next = c.next(glm::vec3(-0.4f, 0.9f, 0.1f));
    next.user = kNext;
    BodySettings spare = test::dynamicBox(glm::vec3(9.0f, 5.0f, 9.0f), glm::vec3(0.5f), 1.0f, kSpare);
    spare.enabled = false;
    if (pooled) {
        out.next = world.createBody(next);
        out.spare = world.createBody(spare);
    } else {
        out.spare = world.createBody(spare);
        out.next = world.createBody(next);
    }
    for (; step < 160; ++step) {
        if (world.isKinematic(out.next)) world.setPosition(out.next, glm::vec3(-0.4f, 0.4f, -1.0f + 0.04f * static_cast<float>(step - 40)));
        if (c.reshape && step == 80) world.setShapes(out.next, twoBoxes(glm::vec3(0.0f)).shapes);
        if (c.reshape && step == 110) world.setShapes(out.next, {ShapeSettings::sphere(0.3f)});
        world.step(kStep);
        note(step);
    }
    keep(out.trace, world.user(out.next));
    keep(out.trace, world.layer(out.next));
    keep(out.trace, world.mask(out.next));
    keep(out.trace, world.mass(out.next));
    keep(out.trace, world.isTrigger(out.next));
    keep(out.trace, world.motion(out.next));
    keep(out.trace, world.gravityEnabled(out.next));
    keep(out.trace, world.rotationFrozen(out.next));
    keep(out.trace, world.continuousCollision(out.next));
    return out;
}

class BodyReuseTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(BodyReuseTest, ABodyInARemovedBodysRecordMovesAndTouchesAsANewOne) {
    const ReuseRun pooled = run(GetParam(), true);
    const ReuseRun fresh = run(GetParam(), false);
    // The pooled run really put the new body where the removed one was, and the fresh run did not.
    ASSERT_EQ(pooled.next.index, pooled.gone.index);
    ASSERT_EQ(fresh.spare.index, fresh.gone.index);
    ASSERT_NE(fresh.next.index, fresh.gone.index);
    ASSERT_FALSE(pooled.trace.empty());
    EXPECT_EQ(pooled.trace.size(), fresh.trace.size());
    EXPECT_TRUE(pooled.trace == fresh.trace) << "the body made in a used record behaves differently";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyReuseTest,
    ::testing::Values(ReuseCase{"BoxAfterBox", dynamicBox, dynamicBox, false},
                      ReuseCase{"SphereAfterBox", dynamicBox, dynamicSphere, true},
                      ReuseCase{"BoxAfterCompound", twoBoxes, dynamicBox, false},
                      ReuseCase{"CompoundAfterSphere", dynamicSphere, twoBoxes, true},
                      ReuseCase{"TurnedBoxAfterEverythingSet", oddSphere, turnedBox, false},
                      ReuseCase{"SphereAfterEverythingSet", oddSphere, dynamicSphere, true},
                      ReuseCase{"ShotAfterShot", shotSphere, shotSphere, false},
                      ReuseCase{"BoxAfterShot", shotSphere, dynamicBox, false},
                      ReuseCase{"ShotAfterBox", dynamicBox, shotSphere, false},
                      ReuseCase{"ShapelessAfterSphere", dynamicSphere, shapeless, false},
                      ReuseCase{"SphereAfterShapeless", shapeless, dynamicSphere, true},
                      ReuseCase{"TriggerAfterStatic", staticBlock, triggerBlock, false},
                      ReuseCase{"StaticAfterTrigger", triggerBlock, staticBlock, false}),
    [](const ::testing::TestParamInfo<ReuseCase>& info) { return info.param.name; });

TEST(BodyReuseHandleTest, TheRemovedBodysHandleStaysGoneWhenItsSlotIsTakenAgain) {
    PhysicsWorld world;
    const BodyId first = world.createBody(test::dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, 1.0f, 1));
    btRigidBody* firstBullet = world.bulletBody(first);
    world.destroyBody(first);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_EQ(world.bulletBody(first), nullptr);

    const BodyId second = world.createBody(test::staticBox(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(1.0f), 2));
    ASSERT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_EQ(world.bulletBody(first), nullptr);
    EXPECT_FALSE(world.isValid(BodyOrMover(first)));
    ASSERT_TRUE(world.isValid(second));
    // The same memory, made anew: a static box where a dynamic sphere was.
    EXPECT_EQ(world.bulletBody(second), firstBullet);
    EXPECT_EQ(world.user(second), 2u);
    EXPECT_EQ(world.motion(second), BodyMotion::Static);
    EXPECT_EQ(world.position(second), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST(BodyReuseHandleTest, ARemovedMoversSlotGivesTheNextMoverANewStart) {
    PhysicsWorld world;
    world.createBody(test::floorBox());
    MoverSettings tall = test::standingMover(glm::vec3(0.0f), 1);
    tall.height = 3.0f;
    tall.slopeLimit = 20.0f;
    tall.layer = 4;
    const MoverId first = world.createMover(tall);
    world.move(first, glm::vec3(1.0f, -0.5f, 0.0f));
    world.destroyMover(first);
    const MoverId second = world.createMover(test::standingMover(glm::vec3(-2.0f, 0.0f, 0.0f), 2));
    ASSERT_EQ(second.index, first.index);
    EXPECT_FALSE(world.isValid(first));
    ASSERT_TRUE(world.isValid(second));
    EXPECT_EQ(world.user(second), 2u);
    EXPECT_EQ(world.height(second), 2.0f);
    EXPECT_EQ(world.slopeLimit(second), 45.0f);
    EXPECT_EQ(world.layer(second), 0u);
    EXPECT_EQ(world.position(second), glm::vec3(-2.0f, 0.0f, 0.0f));
    const MoveResult moved = world.move(second, glm::vec3(0.0f, -0.1f, 0.0f));
    EXPECT_TRUE(moved.grounded);
}

}  // namespace
}  // namespace mc
