/*
 * Drives rigid bodies through a fixed-step world and checks how they move, collide, sleep and
 * respond to run-time changes. Each test builds its own PhysicsWorld, creates bodies from
 * settings, keeps the returned handles, advances the world with step() and reads the state back by
 * handle. Tests that measure forces or velocities mostly use a world without gravity, so one
 * effect can be computed by hand. Resting tests use a floor with its top at y = 0 and run long
 * enough for bodies to settle. The second suite covers changes of shape, frozen rotation and
 * collision groups.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestWorld.h"

namespace mc {
namespace {

using test::dynamicBox;
using test::dynamicSphere;
using test::floorBox;
using test::staticBox;
using test::triggerBox;

// Expected speeds and distances below are derived from this step, and 50 steps make one second.
constexpr float kStep = 0.02f;

TEST(PhysicsBodyTest, HandlesReadAsInvalidOnceDestroyedEvenWhenTheSlotIsReused) {
    PhysicsWorld world;
    const BodyId first = world.createBody(staticBox(glm::vec3(0.0f), glm::vec3(1.0f), 1));
    EXPECT_TRUE(world.isValid(first));
    EXPECT_FALSE(world.isValid(BodyId{}));
    world.destroyBody(first);
    EXPECT_FALSE(world.isValid(first));
    const BodyId second = world.createBody(staticBox(glm::vec3(0.0f), glm::vec3(1.0f), 2));
    // This makes the test meaningful: both handles carry the same index, so validity has to depend
    // on more than the slot being occupied. The BodyOrMover wrapper must keep that distinction.
    EXPECT_EQ(second.index, first.index);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_TRUE(world.isValid(second));
    EXPECT_EQ(world.user(second), 2u);
    EXPECT_FALSE(world.isValid(BodyOrMover(first)));
    EXPECT_TRUE(world.isValid(BodyOrMover(second)));
}

TEST(PhysicsBodyTest, ASphereDroppedOntoABoxComesToRestOnIt) {
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(2.0f, 0.5f, 2.0f)));  // top at y = 1
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.3f, 4.0f, -0.2f), 0.5f));
    // Six seconds, enough to fall and settle. The ball's centre should end one radius above the
    // box top, 1 + 0.5 = 1.5, and x and z must not drift.
    for (int i = 0; i < 300; ++i) world.step(kStep);
    const glm::vec3 p = world.position(ball);
    EXPECT_NEAR(p.y, 1.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.02f);
    EXPECT_NEAR(p.z, -0.2f, 0.02f);
    EXPECT_LT(glm::length(world.linearVelocity(ball)), 0.05f);
}

TEST(PhysicsBodyTest, ShapesSitAtTheirCentresAndTheOriginIsKept) {
    PhysicsWorld world;
    world.createBody(floorBox());
    BodySettings s;
    s.shapes.push_back(ShapeSettings::box(glm::vec3(0.5f), glm::vec3(0.0f, 0.5f, 0.0f)));  // origin at its base
    s.position = glm::vec3(0.0f, 2.0f, 0.0f);
    s.mass = 1.0f;
    // Keeps the box upright, so its origin stays at the base and can be compared with the floor
    // height.
    s.freezeRotation = true;
    const BodyId box = world.createBody(s);
    EXPECT_EQ(world.position(box), glm::vec3(0.0f, 2.0f, 0.0f));
    // The body's position is its origin, not its centre of mass. The shape's offset of 0.5 puts
    // the centre at 2 + 0.5 = 2.5, and moving bodies must convert between the two.
    EXPECT_EQ(world.centreOfMass(box), glm::vec3(0.0f, 2.5f, 0.0f));
    for (int i = 0; i < 200; ++i) world.step(kStep);
    EXPECT_NEAR(world.position(box).y, 0.0f, 0.02f);
}

TEST(PhysicsBodyTest, ABodyOfSeveralShapesCollidesWithEach) {
    PhysicsWorld world;
    world.createBody(floorBox());
    BodySettings s;
    s.shapes.push_back(ShapeSettings::box(glm::vec3(1.0f, 0.1f, 0.1f)));
    s.shapes.push_back(ShapeSettings::sphere(0.3f, glm::vec3(1.0f, -0.2f, 0.0f)));
    s.shapes.push_back(ShapeSettings::capsule(0.2f, 1.0f, glm::vec3(-1.0f, -0.3f, 0.0f)));
    s.position = glm::vec3(0.0f, 3.0f, 0.0f);
    s.mass = 2.0f;
    const BodyId body = world.createBody(s);
    for (int i = 0; i < 300; ++i) world.step(kStep);
    // The final pose is not worked out exactly. Lying flat on the box alone, the origin would rest
    // at 0.1; the sphere reaches 0.2 + 0.3 = 0.5 below it, so a height above 0.2 shows that the
    // added shapes carry the body. The upper bound shows that it fell from 3.
    EXPECT_GT(world.position(body).y, 0.2f);
    EXPECT_LT(world.position(body).y, 1.0f);
}

TEST(PhysicsBodyTest, GravityCanBeSwitchedOff) {
    PhysicsWorld world;
    BodySettings s = dynamicSphere(glm::vec3(0.0f, 5.0f, 0.0f), 0.5f);
    s.useGravity = false;
    const BodyId ball = world.createBody(s);
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_FLOAT_EQ(world.position(ball).y, 5.0f);
    world.setGravityEnabled(ball, true);
    for (int i = 0; i < 50; ++i) world.step(kStep);
    // The exact fall in one second is 4.905. Updating velocity before position in 50 steps gives
    // about 5.003 instead, so the tolerance has to allow for integration error.
    EXPECT_NEAR(world.position(ball).y, 5.0f - 0.5f * 9.81f, 0.15f);
}

TEST(PhysicsBodyTest, AForceActsForOneStepAndAnImpulseAtOnce) {
    // Without gravity, the velocities come from the force and the impulse alone.
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    const BodyId pushed = world.createBody(dynamicSphere(glm::vec3(0.0f), 0.5f, 2.0f));
    const BodyId kicked = world.createBody(dynamicSphere(glm::vec3(10.0f, 0.0f, 0.0f), 0.5f, 2.0f));
    world.addForce(pushed, glm::vec3(100.0f, 0.0f, 0.0f));
    world.addImpulse(kicked, glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_NEAR(world.linearVelocity(kicked).x, 2.0f, 1e-5f);  // 4 N s / 2 kg, before any step
    world.step(kStep);
    // 100 / 2 * 0.02 = 1 unit/s. The second step must leave this unchanged; a force that stayed on
    // would raise it to 2.
    EXPECT_NEAR(world.linearVelocity(pushed).x, 100.0f / 2.0f * kStep, 1e-4f);
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(pushed).x, 1.0f, 1e-4f);  // the force is gone after its step
}

// One row of the parameterised test. The expected speeds hold only for the 2 kg mass and single
// step used in the test body, so change them together.
struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // of a 2 kg body after one 0.02 s step, for an input of 10
};

class PhysicsForceModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PhysicsForceModeTest, EachModeScalesAsDocumented) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    const BodyId body = world.createBody(dynamicSphere(glm::vec3(0.0f), 0.5f, 2.0f));
    world.addForce(body, glm::vec3(0.0f, 0.0f, 10.0f), GetParam().mode);
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(body).z, GetParam().expectedSpeed, 1e-4f);
}

// For an input of 10, Force divides by mass and scales by the step (0.1), Acceleration only scales
// by the step (0.2), Impulse only divides by mass (5), and VelocityChange does neither (10). The
// four results differ, so a mix-up between modes cannot pass.
INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ModeCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}));

TEST(PhysicsBodyTest, ForcesWakeASleepingBody) {
    PhysicsWorld world;
    world.createBody(floorBox());
    // Created already touching the floor, so it has no fall to recover from before it can sleep.
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 0.5f, 0.0f), 0.5f));
    for (int i = 0; i < 400; ++i) world.step(kStep);
    // Stops the test here if the ball has not fallen asleep, since the wake-up checks would then
    // prove nothing.
    ASSERT_FALSE(world.isAwake(ball));
    world.addImpulse(ball, glm::vec3(0.0f, 5.0f, 0.0f));
    world.step(kStep);
    EXPECT_TRUE(world.isAwake(ball));
    // An impulse of 5 on 1 kg lifts the ball by about 0.1 in one step, less a tiny loss to
    // gravity, so it passes 0.55 only if the impulse survived the wake-up.
    EXPECT_GT(world.position(ball).y, 0.55f);
}

TEST(PhysicsBodyTest, AKinematicBodyIgnoresForcesAndImpulsesAndGravity) {
    PhysicsWorld world;
    BodySettings s = dynamicSphere(glm::vec3(0.0f, 5.0f, 0.0f), 0.5f);
    s.kinematic = true;
    const BodyId body = world.createBody(s);
    EXPECT_EQ(world.motion(body), BodyMotion::Kinematic);
    world.addForce(body, glm::vec3(1000.0f, 0.0f, 0.0f));
    world.addImpulse(body, glm::vec3(0.0f, 0.0f, 1000.0f));
    // The centre is 1 unit below the body and the radius is 5, so a dynamic body would be in
    // range.
    world.addExplosionForce(body, 1000.0f, glm::vec3(0.0f, 4.0f, 0.0f), 5.0f);
    for (int i = 0; i < 20; ++i) world.step(kStep);
    // Exact comparison: a kinematic body must not move at all here, not merely move little.
    EXPECT_EQ(world.position(body), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(world.linearVelocity(body), glm::vec3(0.0f));
}

TEST(PhysicsBodyTest, SwitchingKinematicOffLetsTheBodyFallAndForcesAct) {
    PhysicsWorld world;
    BodySettings s = dynamicSphere(glm::vec3(0.0f, 5.0f, 0.0f), 0.5f);
    s.kinematic = true;
    const BodyId body = world.createBody(s);
    world.step(kStep);
    // The settings' mass must survive the kinematic phase, as the last check shows. An impulse of
    // 1 on 1 kg then gives 1 unit/s, or 0.2 units over 10 steps, above the 0.15 limit.
    world.setKinematic(body, false);
    EXPECT_EQ(world.motion(body), BodyMotion::Dynamic);
    world.addImpulse(body, glm::vec3(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < 10; ++i) world.step(kStep);
    EXPECT_LT(world.position(body).y, 5.0f);
    EXPECT_GT(world.position(body).x, 0.15f);
    EXPECT_FLOAT_EQ(world.mass(body), 1.0f);
}

TEST(PhysicsBodyTest, AKinematicBodyPushesDynamicOnesAside) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    BodySettings paddle = staticBox(glm::vec3(-2.0f, 0.0f, 0.0f), glm::vec3(0.5f));
    paddle.kinematic = true;
    const BodyId kinematic = world.createBody(paddle);
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f), 0.5f));
    for (int i = 1; i <= 40; ++i) {
        // Moves the paddle 0.05 units before each step, from x = -2 to 0. Its face is 0.5 ahead of
        // its centre, so it meets the ball near step 20 and keeps pushing. Small moves let the
        // solver push the ball; a single jump would test overlap recovery instead.
        world.setPosition(kinematic, glm::vec3(-2.0f + 0.05f * static_cast<float>(i), 0.0f, 0.0f));
        world.step(kStep);
    }
    EXPECT_GT(world.position(ball).x, 0.0f + 0.05f);
}

TEST(PhysicsBodyTest, TeleportingKeepsTheVelocityOfADynamicBody) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    BodySettings s = dynamicSphere(glm::vec3(0.0f), 0.5f);
    s.linearVelocity = glm::vec3(1.0f, 0.0f, 0.0f);
    const BodyId ball = world.createBody(s);
    world.setPose(ball, glm::vec3(5.0f, 0.0f, 0.0f), glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(world.position(ball), glm::vec3(5.0f, 0.0f, 0.0f));
    // At 1 unit/s the ball should travel 0.02 from its new place. A velocity derived from the
    // 5-unit jump, or one reset to zero, would miss that. The angle stays at 1 radian because the
    // body has no spin.
    world.step(kStep);
    EXPECT_NEAR(world.position(ball).x, 5.0f + kStep, 1e-5f);
    EXPECT_NEAR(glm::angle(world.rotation(ball)), 1.0f, 1e-5f);
}

TEST(PhysicsBodyTest, ADisabledBodyNeitherCollidesNorBlocks) {
    PhysicsWorld world;
    const BodyId ground = world.createBody(floorBox());
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f));
    world.setEnabled(ground, false);
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_LT(world.position(ball).y, -1.0f);
    // By now the ball has fallen to about y = -4, clear of this sphere, so the disabled floor is
    // the only body the query could find. The ray is kept at x = z = 5 for the same reason.
    EXPECT_TRUE(world.overlapSphere(glm::vec3(0.0f, -0.5f, 0.0f), 1.0f).empty());
    EXPECT_FALSE(world.raycast(glm::vec3(5.0f, 1.0f, 5.0f), glm::vec3(5.0f, -2.0f, 5.0f)).has_value());
}

TEST(PhysicsBodyTest, ADisabledBodyStaysWhereItIsAndIgnoresForces) {
    PhysicsWorld world;
    const BodyId ball = world.createBody(dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f));
    world.setEnabled(ball, false);
    // If it were applied, this impulse would be plain to see: 10 units/s for 0.2 s moves a 1 kg
    // body 2 units.
    world.addImpulse(ball, glm::vec3(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 10; ++i) world.step(kStep);
    EXPECT_EQ(world.position(ball), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(PhysicsBodyTest, LayersThatDoNotMeetPassThroughEachOther) {
    PhysicsWorld world;
    BodySettings ground = floorBox();
    ground.layer = 2;
    world.createBody(ground);
    BodySettings ghost = dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f);
    // Only the ball's mask refuses the meeting; the ground keeps its default mask. One side's
    // refusal is enough to let the pair pass.
    ghost.mask = kAllLayers & ~layerBit(2);
    const BodyId ball = world.createBody(ghost);
    BodySettings solid = dynamicSphere(glm::vec3(3.0f, 1.0f, 0.0f), 0.5f);
    const BodyId stopped = world.createBody(solid);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_LT(world.position(ball).y, -1.0f);
    EXPECT_NEAR(world.position(stopped).y, 0.5f, 0.02f);
    // Changing the mask at run time takes effect.
    world.setLayer(stopped, 0, kAllLayers & ~layerBit(2));
    // The ball is already resting on the ground, so the filter change must end an existing contact
    // and let the body start falling again.
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_LT(world.position(stopped).y, 0.0f);
}

TEST(PhysicsBodyTest, MassChangesHowMuchAnImpulseMoves) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    const BodyId body = world.createBody(dynamicSphere(glm::vec3(0.0f), 0.5f, 1.0f));
    world.setMass(body, 4.0f);
    EXPECT_FLOAT_EQ(world.mass(body), 4.0f);
    world.addImpulse(body, glm::vec3(8.0f, 0.0f, 0.0f));
    // 8 / 4 = 2. The original mass of 1 kg would give 8, so this also shows that the solver uses
    // the new mass, not just that the getter reports it.
    EXPECT_NEAR(world.linearVelocity(body).x, 2.0f, 1e-5f);
}

TEST(PhysicsBodyTest, AStaticBodyIgnoresForcesAndVelocities) {
    PhysicsWorld world;
    const BodyId wall = world.createBody(staticBox(glm::vec3(0.0f), glm::vec3(1.0f)));
    EXPECT_EQ(world.motion(wall), BodyMotion::Static);
    world.addImpulse(wall, glm::vec3(10.0f));
    world.setLinearVelocity(wall, glm::vec3(10.0f));
    world.step(kStep);
    EXPECT_EQ(world.position(wall), glm::vec3(0.0f));
    // A static body reports zero mass, so callers must not divide by this value without checking
    // the motion type.
    EXPECT_EQ(world.mass(wall), 0.0f);
}

TEST(PhysicsBodyTest, ACubePrimitiveIsABoxOfHalfExtentsHalf) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const BodyId cube = world.createBody(dynamicBox(glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.5f)));
    for (int i = 0; i < 300; ++i) world.step(kStep);
    // The third argument holds half extents, so the centre rests 0.5 above the floor. Read as full
    // sizes, the same numbers would leave it at 0.25.
    EXPECT_NEAR(world.position(cube).y, 0.5f, 0.02f);
}

TEST(PhysicsBodyTest, ContinuousCollisionStopsAFastBodyAtAThinWall) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    world.createBody(staticBox(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(3.0f, 3.0f, 0.05f)));
    BodySettings bullet = dynamicSphere(glm::vec3(0.0f), 0.1f, 0.1f);
    bullet.linearVelocity = glm::vec3(0.0f, 0.0f, 200.0f);  // 4 units a step
    bullet.continuousCollision = true;
    const BodyId fast = world.createBody(bullet);
    // Checked only at step ends, the bullet would be at z = 4 and then z = 8, on either side of
    // the wall at 4.95 to 5.05, and would reach 20 after five steps. Continuous collision has to
    // catch the crossing in between.
    for (int i = 0; i < 5; ++i) world.step(kStep);
    EXPECT_LT(world.position(fast).z, 5.0f);
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

TEST(PhysicsBodyShapesTest, ReplacingShapesKeepsTheOriginPoseAndVelocity) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    BodySettings s = test::dynamicSphere(glm::vec3(1.0f, 2.0f, 3.0f), 0.5f);
    s.linearVelocity = glm::vec3(0.0f, 0.0f, 1.0f);
    const BodyId body = world.createBody(s);
    // An off-centre box moves the centre of mass but not the origin.
    world.setShapes(body, {ShapeSettings::box(glm::vec3(0.5f), glm::vec3(0.0f, 1.0f, 0.0f))});
    EXPECT_EQ(world.position(body), glm::vec3(1.0f, 2.0f, 3.0f));
    // The new centre is the origin (1, 2, 3) plus the box offset (0, 1, 0). Replacing shapes must
    // recompute it while holding the origin still, or the body would appear to jump.
    EXPECT_EQ(world.centreOfMass(body), glm::vec3(1.0f, 3.0f, 3.0f));
    EXPECT_EQ(world.linearVelocity(body), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(world.motion(body), BodyMotion::Dynamic);
}

TEST(PhysicsBodyShapesTest, AGrownStaticBoxBlocksWhereItNowReaches) {
    PhysicsWorld world;
    const BodyId ground = world.createBody(test::staticBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(0.5f)));
    const BodyId ball = world.createBody(test::dynamicSphere(glm::vec3(3.0f, 1.0f, 0.0f), 0.5f));
    // The ground first reaches only x = 0.5, while the ball falls at x = 3. The new box reaches x
    // = 5 with its top at -0.5 + 0.5 = 0, so the ball rests at 0.5 only if collision uses the new
    // bounds.
    world.setShapes(ground, {ShapeSettings::box(glm::vec3(5.0f, 0.5f, 5.0f))});
    for (int i = 0; i < 100; ++i) world.step(0.02f);
    EXPECT_NEAR(world.position(ball).y, 0.5f, 0.02f);
}

TEST(PhysicsBodyShapesTest, ABodyWithoutShapesFallsTouchingNothingAndNoQueryFindsIt) {
    PhysicsWorld world;
    world.createBody(test::floorBox());
    world.createBody(test::triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f)));
    BodySettings s;
    s.position = glm::vec3(0.0f, 1.0f, 0.0f);
    s.mass = 1.0f;
    const BodyId ghost = world.createBody(s);
    for (int i = 0; i < 50; ++i) {
        world.step(0.02f);
        // Checked after each step rather than once at the end, since a touch might be reported for
        // a single step. The body starts inside the trigger and falls past the floor, so both
        // could raise events.
        EXPECT_TRUE(world.contactEvents().empty()) << "step " << i;
    }
    EXPECT_LT(world.position(ghost).y, -1.0f);
    // Brings the body back inside the trigger, so the queries below have a chance to find it. The
    // overlap reports the trigger, while the ray passes through it without a hit.
    world.setPosition(ghost, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f).size(), 1u);  // the trigger only
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f, 1.0f, -3.0f), glm::vec3(0.0f, 1.0f, 3.0f)).has_value());
    // Given a shape later, it lands.
    world.setShapes(ghost, {ShapeSettings::sphere(0.5f)});
    // The trigger still surrounds the ball but does not hold it up, so it comes to rest on the
    // floor, one radius above y = 0.
    for (int i = 0; i < 150; ++i) world.step(0.02f);
    EXPECT_NEAR(world.position(ghost).y, 0.5f, 0.02f);
}

TEST(PhysicsBodyShapesTest, FreezingRotationStopsTurning) {
    PhysicsWorld world(PhysicsWorldSettings{glm::vec3(0.0f), 10});
    const BodyId body = world.createBody(test::dynamicBox(glm::vec3(0.0f), glm::vec3(0.5f)));
    world.setAngularVelocityRad(body, glm::vec3(0.0f, 2.0f, 0.0f));
    // The spin is set before the freeze, so freezing must also stop motion already under way. At 2
    // rad/s the body would otherwise turn 0.4 radians in these 10 steps.
    world.setFreezeRotation(body, true);
    EXPECT_TRUE(world.rotationFrozen(body));
    for (int i = 0; i < 10; ++i) world.step(0.02f);
    EXPECT_NEAR(glm::angle(world.rotation(body)), 0.0f, 1e-5f);
}

TEST(PhysicsBodyShapesTest, CollidersOfOneGroupNeverTouch) {
    PhysicsWorld world;
    BodySettings ground = test::floorBox();
    ground.group = 7;
    world.createBody(ground);
    BodySettings sameGroup = test::dynamicSphere(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f);
    // The ball and the floor share group 7, which overrides layers and masks that would let them
    // collide. The ball in group 8 is the control: it has to land on the same floor.
    sameGroup.group = 7;
    const BodyId falls = world.createBody(sameGroup);
    BodySettings otherGroup = test::dynamicSphere(glm::vec3(3.0f, 1.0f, 0.0f), 0.5f);
    otherGroup.group = 8;
    const BodyId rests = world.createBody(otherGroup);
    BodySettings zone = test::triggerBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f));
    zone.group = 7;
    zone.kinematic = true;
    world.createBody(zone);
    for (int i = 0; i < 100; ++i) {
        world.step(0.02f);
        // The zone reaches only x = 1, out of reach of the ball resting at x = 3. A TriggerBegin
        // could therefore come only from members of group 7, which shows that the group rule
        // covers triggers as well as solid contacts.
        for (const ContactEvent& e : world.contactEvents()) EXPECT_NE(e.kind, ContactKind::TriggerBegin);
    }
    EXPECT_LT(world.position(falls).y, -1.0f);
    EXPECT_NEAR(world.position(rests).y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace mc
