/*
 * Checks what a physics world answers to sphere overlaps, rays, sphere sweeps and explosions, in
 * scenes small enough to work out by hand. The query tests each fill a local world and ask at
 * once, without stepping it, so a new, disabled or destroyed body has to show in the very next
 * answer. The explosion tests share a fixture without gravity and step the world where a force has
 * to turn into velocity. Overlaps and explosions are compared as whole lists, so order counts as
 * well as content.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace mc {
namespace {

using test::dynamicSphere;
using test::floorBox;
using test::staticBox;
using test::triggerBox;

constexpr float kStep = 0.02f;

TEST(PhysicsQueryTest, OverlapSphereRespectsTheMaskAndReturnsCreationOrder) {
    PhysicsWorld world;
    // The three near boxes each have a face 0.5 from the origin, inside the query radius of 1; the
    // nearest face of the far one is at 9.5.
    BodySettings a = staticBox(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.5f));
    a.layer = 1;
    BodySettings b = staticBox(glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.5f));
    b.layer = 2;
    BodySettings c = staticBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.5f));
    c.layer = 1;
    BodySettings far = staticBox(glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(0.5f));
    far.layer = 1;
    const BodyId first = world.createBody(a);
    const BodyId second = world.createBody(b);
    const BodyId third = world.createBody(c);
    world.createBody(far);
    // The capsule spans y = -2.5 to -0.5, so its top reaches into the sphere from below.
    MoverSettings m = test::standingMover(glm::vec3(0.0f, -2.5f, 0.0f));
    m.layer = 1;
    const MoverId mover = world.createMover(m);

    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.0f),
              (std::vector<BodyOrMover>{first, second, third, mover}));
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.0f, layerBit(1)),
              (std::vector<BodyOrMover>{first, third, mover}));
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.0f, layerBit(2)), (std::vector<BodyOrMover>{second}));
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f), 1.0f, layerBit(7)).empty());
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f), 0.0f).empty());

    // Order is creation order even when a later body fills an earlier slot.
    world.destroyBody(first);
    const BodyId reused = world.createBody(a);
    // The new body takes the old index, so sorting by index would wrongly put it first; the list
    // below expects it last, even after the mover.
    EXPECT_EQ(reused.index, first.index);
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.0f, layerBit(1)),
              (std::vector<BodyOrMover>{third, mover, reused}));
}

TEST(PhysicsQueryTest, OverlapSphereIncludesTriggersOnlyWhenAsked) {
    PhysicsWorld world;
    const BodyId zone = world.createBody(triggerBox(glm::vec3(0.0f), glm::vec3(1.0f)));
    // The wall's near face is at x = 1, so a radius of 1.2 reaches 0.2 into it.
    const BodyId wall = world.createBody(staticBox(glm::vec3(1.5f, 0.0f, 0.0f), glm::vec3(0.5f)));
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.2f), (std::vector<BodyOrMover>{zone, wall}));
    // The last argument leaves triggers out; without it they are included, the opposite of the
    // raycast default.
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), 1.2f, kAllLayers, false), (std::vector<BodyOrMover>{wall}));
}

TEST(PhysicsQueryTest, OverlapSphereSkipsDisabledColliders) {
    PhysicsWorld world;
    // Box and capsule both reach into the query sphere, so only the disabling can empty the
    // result.
    const BodyId box = world.createBody(staticBox(glm::vec3(0.0f), glm::vec3(0.5f)));
    const MoverId mover = world.createMover(test::standingMover(glm::vec3(0.5f, -1.0f, 0.0f)));
    world.setEnabled(box, false);
    world.setEnabled(mover, false);
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f), 1.0f).empty());
}

TEST(PhysicsQueryTest, RaycastFindsTheNearestSolidAndSkipsTriggers) {
    PhysicsWorld world;
    // Along the ray the trigger spans z = 1 to 3, the near box 4 to 6 and the last one 8 to 10;
    // the user values 1, 2 and 3 tell which was hit.
    world.createBody(triggerBox(glm::vec3(0.0f, 0.0f, 2.0f), glm::vec3(1.0f), 1));
    const BodyId near = world.createBody(staticBox(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f), 2));
    world.createBody(staticBox(glm::vec3(0.0f, 0.0f, 9.0f), glm::vec3(1.0f), 3));
    const auto hit = world.raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 20.0f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, BodyOrMover(near));
    EXPECT_EQ(hit->user, 2u);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // The fraction is a share of the whole segment, not a distance: the face at z = 4 on a ray of
    // length 20 gives 0.2.
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-4f);

    const auto withTriggers = world.raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 20.0f), kAllLayers, true);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->user, 1u);

    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 20.0f), layerBit(4)).has_value());
    // A ray of no length has no direction and reports no hit.
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), glm::vec3(0.0f)).has_value());
}

TEST(PhysicsQueryTest, AShortRayStartingJustBeforeAFaceHitsIt) {
    // Particles cast short rays each step; one ending a step a hair before a face must not miss it.
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f)));
    // The face is at z = 2, so the rays start 0.01, 0.001 and 0.1 before it and all end inside the
    // box.
    for (const float start : {1.99f, 1.999f, 1.9f}) {
        const auto hit = world.raycast(glm::vec3(0.0f, 0.0f, start), glm::vec3(0.0f, 0.0f, start + 0.2f));
        ASSERT_TRUE(hit.has_value()) << "from z = " << start;
        EXPECT_NEAR(hit->point.z, 2.0f, 1e-3f);
    }
    // This ray ends 0.1 short of the face, so the tolerance for close starts must not reach that
    // far.
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f, 0.0f, 1.5f), glm::vec3(0.0f, 0.0f, 1.9f)).has_value());
}

TEST(PhysicsQueryTest, SweepSphereStopsWhereTheSphereTouches) {
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f)));
    const auto hit = world.sweepSphere(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 10.0f), 0.5f);
    ASSERT_TRUE(hit.has_value());
    // The fraction measures the travel of the sphere's centre, which stops one radius before the
    // face: 4 - 0.5 = 3.5 of 10.
    EXPECT_NEAR(hit->fraction * 10.0f, 3.5f, 0.01f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // A sweep of no length finds nothing. In the check after it the sphere reaches in to x = 1.5
    // while the box ends at x = 1, a gap of 0.5.
    EXPECT_FALSE(world.sweepSphere(glm::vec3(0.0f), glm::vec3(0.0f), 0.5f).has_value());
    // Beside the box the sweep passes.
    EXPECT_FALSE(world.sweepSphere(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(2.0f, 0.0f, 10.0f), 0.5f).has_value());
}

// Gives each explosion test a fresh world without gravity, so any velocity seen after a step comes
// from the blast. The balls weigh 1, which makes an impulse and the velocity it causes the same
// number.
class PhysicsExplosionTest : public ::testing::Test {
protected:
    PhysicsExplosionTest() : world_(PhysicsWorldSettings{glm::vec3(0.0f), 10}) {}

    BodyId ball(glm::vec3 position, std::uint32_t layer) {
        BodySettings s = dynamicSphere(position, 0.25f, 1.0f);
        s.layer = layer;
        return world_.createBody(s);
    }

    PhysicsWorld world_;
};

TEST_F(PhysicsExplosionTest, PushesOnlyMaskedLayersStrongerNearTheCentreAndNothingBeyondTheRadius) {
    const BodyId near = ball(glm::vec3(1.0f, 0.0f, 0.0f), 1);
    const BodyId farther = ball(glm::vec3(0.0f, 0.0f, 3.0f), 1);
    // Even its nearest point is 5.75 from the centre, outside the radius of 5.
    const BodyId beyond = ball(glm::vec3(-6.0f, 0.0f, 0.0f), 1);
    const BodyId otherLayer = ball(glm::vec3(0.0f, 0.0f, -1.0f), 2);
    const std::vector<BodyId> found = world_.explode(1000.0f, glm::vec3(0.0f), 5.0f, 0.0f, layerBit(1));
    EXPECT_EQ(found, (std::vector<BodyId>{near, farther}));
    // The push acts as a force over the step, so the velocities can only be read afterwards: 1000
    // * 0.8 * 0.02 = 16 for the near ball and 1000 * 0.4 * 0.02 = 8 for the farther one.
    world_.step(0.02f);

    const glm::vec3 vNear = world_.linearVelocity(near);
    const glm::vec3 vFar = world_.linearVelocity(farther);
    // Full strength 1000 N for one step on 1 kg at the centre; linear falloff with distance.
    EXPECT_NEAR(vNear.x, 1000.0f * (1.0f - 1.0f / 5.0f) * 0.02f, 1e-2f);
    EXPECT_NEAR(vNear.y, 0.0f, 1e-4f);
    EXPECT_NEAR(vFar.z, 1000.0f * (1.0f - 3.0f / 5.0f) * 0.02f, 1e-2f);
    EXPECT_GT(glm::length(vNear), glm::length(vFar));
    // Compared exactly, because a body left out of the blast must not gain even a rounding error.
    EXPECT_EQ(world_.linearVelocity(beyond), glm::vec3(0.0f));
    EXPECT_EQ(world_.linearVelocity(otherLayer), glm::vec3(0.0f));
}

TEST_F(PhysicsExplosionTest, TheUpwardsModifierLiftsThePush) {
    const BodyId body = ball(glm::vec3(2.0f, 0.0f, 0.0f), 0);
    // An impulse changes the velocity at once, so no step is needed before reading it.
    world_.addExplosionForce(body, 100.0f, glm::vec3(0.0f), 5.0f, 2.0f, ForceMode::Impulse);
    const glm::vec3 v = world_.linearVelocity(body);
    // Direction from (0, -2, 0) to (2, 0, 0), strength from the true distance 2.
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    // The speed is 60, about 42.4 on each axis. Measuring from the lowered centre instead, at
    // distance 2.83, would give about 43.4 and fail.
    EXPECT_NEAR(glm::length(v), 100.0f * (1.0f - 2.0f / 5.0f), 1e-3f);
}

TEST_F(PhysicsExplosionTest, AKinematicOrStaticBodyInRangeIsFoundButNotPushed) {
    BodySettings s = dynamicSphere(glm::vec3(1.0f, 0.0f, 0.0f), 0.25f);
    s.kinematic = true;
    const BodyId kinematic = world_.createBody(s);
    const BodyId wall = world_.createBody(staticBox(glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.25f)));
    // The returned list holds what is in range, not what was pushed, so callers may get bodies
    // that a force cannot move.
    EXPECT_EQ(world_.explode(1000.0f, glm::vec3(0.0f), 5.0f, 0.0f), (std::vector<BodyId>{kinematic, wall}));
    // Without this step a wrongly applied force would not yet have moved anything, and the
    // position checks would prove nothing.
    world_.step(0.02f);
    EXPECT_EQ(world_.position(kinematic), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(world_.position(wall), glm::vec3(-1.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace mc
