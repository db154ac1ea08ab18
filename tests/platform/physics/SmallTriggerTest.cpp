// Kinematic trigger spheres (bullets, shells) are measured by the world itself, outside Bullet's
// broadphase, and bodies without shapes move in a world of their own. Both must look to the
// caller exactly as before: the same events at the same steps, the same motion bit for bit, and
// the same query results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"

namespace mc {
namespace {

using test::floorBox;
using test::staticBox;
using test::standingMover;

constexpr float kStep = 1.0f / 60.0f;
constexpr std::uint64_t kShot = 7;
constexpr std::uint64_t kTarget = 9;

/// A trigger sphere of radius `radius`, kinematic (moved only by code) or dynamic and weightless.
BodySettings shot(glm::vec3 position, float radius, bool kinematic) {
    BodySettings s;
    s.shapes.push_back(ShapeSettings::sphere(radius));
    s.position = position;
    s.trigger = true;
    s.mass = 0.1f;
    s.kinematic = kinematic;
    s.useGravity = false;
    s.user = kShot;
    return s;
}

/// Every event of a run as "step:kind:a-user:b-user", in order.
using Trace = std::vector<std::string>;

void note(const PhysicsWorld& world, int step, Trace& trace) {
    for (const ContactEvent& e : world.contactEvents())
        trace.push_back(std::to_string(step) + ":" + std::to_string(static_cast<int>(e.kind)) + ":" +
                        std::to_string(e.a.user) + "-" + std::to_string(e.b.user));
}

/// What the shot meets on its way.
struct TargetCase {
    std::string name;
    void (*build)(PhysicsWorld&);
    glm::vec3 from;
    glm::vec3 to;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

void turnedWall(PhysicsWorld& w) {
    BodySettings s = staticBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.05f, 1.0f, 2.0f), kTarget);
    s.rotation = glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f)));
    w.createBody(s);
}

void ball(PhysicsWorld& w) {
    BodySettings s;
    s.shapes.push_back(ShapeSettings::sphere(0.4f));
    s.position = glm::vec3(0.0f, 1.0f, 0.1f);
    s.user = kTarget;
    w.createBody(s);
}

void walker(PhysicsWorld& w) { w.createMover(standingMover(glm::vec3(0.0f, 0.0f, 0.3f), kTarget)); }

void carLike(PhysicsWorld& w) {
    // Two boxes turned in the body, on a dynamic body resting on the floor.
    w.createBody(floorBox());
    BodySettings s;
    ShapeSettings low = ShapeSettings::box(glm::vec3(1.0f, 0.3f, 2.0f), glm::vec3(0.0f, 0.3f, 0.0f));
    ShapeSettings cab = ShapeSettings::box(glm::vec3(0.6f, 0.3f, 0.8f), glm::vec3(0.0f, 0.9f, -0.3f));
    cab.rotation = glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
    s.shapes = {low, cab};
    s.position = glm::vec3(0.0f, 0.0f, 0.0f);
    s.mass = 800.0f;
    s.user = kTarget;
    w.createBody(s);
}

void zone(PhysicsWorld& w) {
    BodySettings s = test::triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f), kTarget);
    w.createBody(s);
}

void corner(PhysicsWorld& w) {
    // The shot grazes the rounded edge of a box.
    w.createBody(staticBox(glm::vec3(0.0f, 1.0f, 1.08f), glm::vec3(1.0f), kTarget));
}

void faceBlock(PhysicsWorld& w) {
    // The shot is laid exactly on its near face: that counts as touching.
    w.createBody(staticBox(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.5f), kTarget));
}

class SmallTriggerTest : public ::testing::TestWithParam<TargetCase> {};

// The reference is the same sphere as a dynamic body placed by code each step, which Bullet's own
// broadphase and narrowphase still measure.
TEST_P(SmallTriggerTest, MeetsWhatBulletMeetsAtTheSameSteps) {
    const TargetCase& c = GetParam();
    auto run = [&](bool kinematic) {
        PhysicsWorld world;
        c.build(world);
        const BodyId id = world.createBody(shot(c.from, 0.1f, kinematic));
        Trace trace;
        constexpr int kSteps = 120;
        for (int i = 0; i <= kSteps; ++i) {
            world.setPose(id, glm::mix(c.from, c.to, static_cast<float>(i) / kSteps), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            world.step(kStep);
            note(world, i, trace);
        }
        return trace;
    };
    const Trace reference = run(false);
    EXPECT_FALSE(reference.empty());
    EXPECT_EQ(run(true), reference);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SmallTriggerTest,
    ::testing::Values(TargetCase{"TurnedWall", turnedWall, {-2.0f, 1.2f, 0.3f}, {2.0f, 1.1f, -0.2f}},
                      TargetCase{"Ball", ball, {-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}},
                      TargetCase{"Walker", walker, {-2.0f, 1.5f, 0.0f}, {2.0f, 0.2f, 0.0f}},
                      TargetCase{"CarLike", carLike, {-3.0f, 1.0f, 0.5f}, {3.0f, 0.8f, -0.5f}},
                      TargetCase{"Zone", zone, {-3.0f, 1.0f, 0.2f}, {3.0f, 1.3f, 0.2f}},
                      TargetCase{"Corner", corner, {-2.0f, 2.2f, -0.1f}, {2.0f, 1.9f, 0.1f}},
                      TargetCase{"LaidOnAFace", faceBlock, {0.0f, 0.0f, 0.4f}, {0.0f, 0.0f, 0.4f}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST(SmallTriggerTest, TwoSmallTriggersMeetOnlyWhenTheirLayersDo) {
    for (const bool meet : {true, false}) {
        PhysicsWorld world;
        BodySettings a = shot(glm::vec3(-1.0f, 1.0f, 0.0f), 0.21f, true);
        BodySettings b = shot(glm::vec3(1.0f, 1.0f, 0.0f), 0.21f, true);
        b.user = kTarget;
        b.layer = 3;
        if (!meet) a.mask = ~layerBit(3);
        const BodyId ia = world.createBody(a);
        const BodyId ib = world.createBody(b);
        Trace trace;
        for (int i = 0; i <= 20; ++i) {
            const float x = std::max(0.0f, 1.0f - 0.1f * static_cast<float>(i));
            world.setPosition(ia, glm::vec3(-x, 1.0f, 0.0f));
            world.setPosition(ib, glm::vec3(x, 1.0f, 0.0f));
            world.step(kStep);
            note(world, i, trace);
        }
        if (!meet) {
            EXPECT_TRUE(trace.empty());
            continue;
        }
        // They touch from x <= 0.21 (step 8) on; the older one is side a.
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front(), "8:0:7-9");
        EXPECT_EQ(trace.back(), "20:1:7-9");
        world.destroyBody(ib);
        world.step(kStep);
        ASSERT_EQ(world.contactEvents().size(), 1u);
        EXPECT_EQ(world.contactEvents()[0].kind, ContactKind::TriggerEnd);
        EXPECT_TRUE(world.contactEvents()[0].b.removed);
    }
}

TEST(SmallTriggerTest, InACrowdOnlyPairsWhoseLayersMeetBothWaysTouch) {
    // Six spheres over one another on three layers: layer 1 meets layer 2 both ways, layer 3
    // lets in layer 1 while layer 1 shuts it out, and no layer meets its own.
    struct Member {
        std::uint32_t layer;
        std::uint32_t mask;
    };
    const std::vector<Member> members{{1, layerBit(2) | layerBit(3)}, {2, layerBit(1)}, {3, layerBit(1)},
                                      {1, layerBit(2) & ~layerBit(3)}, {2, layerBit(1)}, {3, 0}};
    PhysicsWorld world;
    for (std::size_t i = 0; i < members.size(); ++i) {
        BodySettings s = shot(glm::vec3(0.01f * static_cast<float>(i), 1.0f, 0.0f), 0.3f, true);
        s.user = 100 + i;
        s.layer = members[i].layer;
        s.mask = members[i].mask;
        world.createBody(s);
    }
    world.step(kStep);
    Trace trace;
    note(world, 0, trace);
    std::sort(trace.begin(), trace.end());
    // 100 meets 101, 104 and 102 (whose mask lets layer 1 in); 103 meets 101 and 104 only.
    EXPECT_EQ(trace, (Trace{"0:0:100-101", "0:0:100-102", "0:0:100-104", "0:0:101-103", "0:0:103-104"}));
}

TEST(SmallTriggerTest, QueriesFindSmallTriggersAsBefore) {
    PhysicsWorld world;
    BodySettings s = shot(glm::vec3(0.0f, 1.0f, 0.0f), 0.1f, true);
    s.layer = 11;
    const BodyId id = world.createBody(s);
    world.createBody(staticBox(glm::vec3(0.0f, 1.0f, 3.0f), glm::vec3(0.5f)));

    EXPECT_EQ(world.overlapSphere(glm::vec3(0.25f, 1.0f, 0.0f), 0.2f), std::vector<BodyOrMover>{BodyOrMover(id)});
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.35f, 1.0f, 0.0f), 0.2f).empty());
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.2f, kAllLayers, false).empty());
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.2f, ~layerBit(11)).empty());

    // Rays look through triggers unless asked.
    const glm::vec3 from(0.0f, 1.0f, -2.0f), to(0.0f, 1.0f, 4.0f);
    const auto solid = world.raycast(from, to);
    ASSERT_TRUE(solid);
    EXPECT_FALSE(solid->collider == BodyOrMover(id));
    const auto seen = world.raycast(from, to, kAllLayers, true);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->collider, BodyOrMover(id));
    EXPECT_NEAR(seen->fraction, 1.9f / 6.0f, 1e-5f);
    EXPECT_NEAR(seen->normal.z, -1.0f, 1e-5f);
    const auto swept = world.sweepSphere(from, to, 0.2f, kAllLayers, true);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->collider, BodyOrMover(id));
    EXPECT_NEAR(swept->fraction, 1.7f / 6.0f, 1e-5f);

    // A disabled one is found by nothing.
    world.setEnabled(id, false);
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.2f).empty());
    EXPECT_FALSE(world.raycast(from, glm::vec3(0.0f, 1.0f, 1.0f), kAllLayers, true));
}

TEST(SmallTriggerTest, ASmallTriggerMadeDynamicGoesBackToBullet) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const BodyId id = world.createBody(shot(glm::vec3(0.0f, 0.5f, 0.0f), 0.2f, true));
    world.step(kStep);
    EXPECT_TRUE(world.contactEvents().empty());
    world.setKinematic(id, false);
    world.setGravityEnabled(id, true);
    bool met = false;
    for (int i = 0; i < 60 && !met; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactEvents()) met = met || e.kind == ContactKind::TriggerBegin;
    }
    EXPECT_TRUE(met);
    EXPECT_LT(world.position(id).y, 0.3f);
}

// A body without shapes moves exactly as a lone dynamic body does: gravity, damping, impulses,
// sleep and waking, bit for bit.
TEST(ShapelessBodyTest, MovesBitForBitAsALoneBodyWithShapes) {
    auto run = [](bool shaped) {
        PhysicsWorld world;
        BodySettings s;
        if (shaped) s.shapes.push_back(ShapeSettings::sphere(0.5f));
        s.mass = 2.0f;
        s.linearDamping = 0.1f;
        s.position = glm::vec3(1.0f, 40.0f, -2.0f);
        s.linearVelocity = glm::vec3(3.0f, 5.0f, -1.0f);
        const BodyId id = world.createBody(s);
        std::vector<float> path;
        for (int i = 0; i < 400; ++i) {
            if (i == 50) world.addImpulse(id, glm::vec3(0.0f, 4.0f, 1.0f));
            if (i == 100) world.setGravityEnabled(id, false);
            if (i == 120) world.setLinearVelocity(id, glm::vec3(0.0f));
            if (i == 330) world.addForce(id, glm::vec3(1.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
            world.step(kStep);
            const glm::vec3 p = world.position(id);
            path.insert(path.end(), {p.x, p.y, p.z, world.isAwake(id) ? 1.0f : 0.0f});
        }
        return path;
    };
    const std::vector<float> shaped = run(true);
    const std::vector<float> shapeless = run(false);
    ASSERT_EQ(shaped.size(), shapeless.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) ASSERT_EQ(shaped[i], shapeless[i]) << "at value " << i;
}

TEST(ShapelessBodyTest, GainingShapesBringsItIntoTheScene) {
    PhysicsWorld world;
    world.createBody(floorBox());
    BodySettings s;
    s.mass = 1.0f;
    s.position = glm::vec3(0.0f, 2.0f, 0.0f);
    const BodyId id = world.createBody(s);
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f, 2.0f, 0.0f), 0.5f).empty());
    world.setShapes(id, {ShapeSettings::sphere(0.25f)});
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f, 2.0f, 0.0f), 0.5f), std::vector<BodyOrMover>{BodyOrMover(id)});
    for (int i = 0; i < 180; ++i) world.step(kStep);
    EXPECT_NEAR(world.position(id).y, 0.25f, 0.05f);  // rests on the floor
    world.setShapes(id, {});
    world.setLinearVelocity(id, glm::vec3(0.0f, -1.0f, 0.0f));
    world.step(kStep);
    EXPECT_LT(world.position(id).y, 0.25f);  // falls through: it touches nothing any more
}

}  // namespace
}  // namespace mc
