#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestWorld.h"
#include "platform/physics/MoverMotor.h"

namespace mc {
namespace {

using test::floorBox;
using test::standingMover;
using test::staticBox;

// A wall 0.2 thick whose near face is at z = 2, wide along x.
constexpr float kWallFace = 2.0f;
BodySettings wall() { return staticBox(glm::vec3(0.0f, 2.0f, kWallFace + 0.1f), glm::vec3(20.0f, 2.0f, 0.1f)); }

class MoverWallTest : public ::testing::TestWithParam<int> {};

TEST_P(MoverWallTest, DrivenDiagonallyIntoAWallItSlidesAlongAndNeverPasses) {
    const int framesPerSecond = GetParam();
    const float dt = 1.0f / static_cast<float>(framesPerSecond);
    const float sprint = 4.5f;
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(wall());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 0.0f, 0.0f)));
    const glm::vec3 heading = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));

    bool touchedSide = false;
    for (int frame = 0; frame < 3 * framesPerSecond; ++frame) {
        const MoveResult r = world.move(mover, heading * sprint * dt);
        touchedSide |= r.sides;
        // The capsule's front never reaches into the wall.
        ASSERT_LE(world.capsuleCentre(mover).z + 0.5f, kWallFace + 1e-4f) << "frame " << frame;
        world.step(dt);
    }
    EXPECT_TRUE(touchedSide);
    const glm::vec3 end = world.position(mover);
    EXPECT_GT(end.z, kWallFace - 0.5f - 0.05f);      // pressed against the wall
    EXPECT_GT(end.x, 0.8f * sprint * 3.0f * heading.x);  // kept sliding along it
    EXPECT_NEAR(end.y, 0.02f, 5e-3f);  // one skin above the floor
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MoverWallTest, ::testing::Values(10, 60, 240));

struct ObstacleCase {
    const char* name;
    BodySettings obstacle;  // across the mover's way along +z, its nearest point between z = 1.8 and 2.5
    /// The gap between the mover's capsule (radius 0.5, its core 1 long about `centre`) and the
    /// obstacle where the mover meets it; negative when they overlap.
    float (*gap)(glm::vec3 centre);
    bool turnsAside;  // met at an angle: the mover slides along it instead of stopping
};

void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.name; }

BodySettings shapedBody(glm::vec3 position, glm::quat rotation, std::vector<ShapeSettings> shapes) {
    BodySettings s;
    s.shapes = std::move(shapes);
    s.position = position;
    s.rotation = rotation;
    return s;
}

/// The gap between the capsule about `centre` and the face of a box through `point` facing `normal`.
float faceGap(glm::vec3 centre, glm::vec3 point, glm::vec3 normal) {
    const float low = glm::dot(centre - glm::vec3(0.0f, 0.5f, 0.0f) - point, normal);
    const float high = glm::dot(centre + glm::vec3(0.0f, 0.5f, 0.0f) - point, normal);
    return std::min(low, high) - 0.5f;
}

/// The distance from `point` to the capsule's core about `centre`.
float coreDistance(glm::vec3 centre, glm::vec3 point) {
    const float y = std::clamp(point.y, centre.y - 0.5f, centre.y + 0.5f);
    return glm::length(point - glm::vec3(centre.x, y, centre.z));
}

const glm::quat kUpright(1.0f, 0.0f, 0.0f, 0.0f);
const glm::quat kLeaning = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
const glm::quat kTurned = glm::angleAxis(glm::radians(35.0f), glm::vec3(0.0f, 1.0f, 0.0f));

class MoverObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

// Walked at an obstacle of each shape the world has, turned or not, the mover stops against it:
// its capsule never sinks into it, and a face met at an angle turns it aside without letting it by.
TEST_P(MoverObstacleTest, WalkedAtAnObstacleItStopsOutsideIt) {
    const ObstacleCase& c = GetParam();
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(c.obstacle);
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 0.02f, 0.0f)));
    for (int frame = 0; frame < 120; ++frame) {
        world.move(mover, glm::vec3(0.0f, -0.004f, 4.5f / 60.0f));
        ASSERT_GT(c.gap(world.capsuleCentre(mover)), -1e-3f) << "frame " << frame << ", inside the obstacle";
    }
    EXPECT_LT(c.gap(world.capsuleCentre(mover)), 0.05f) << "pressed against it";
    if (c.turnsAside) {
        EXPECT_GT(std::abs(world.position(mover).x), 1.0f);
    } else {
        EXPECT_LT(std::abs(world.position(mover).x), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MoverObstacleTest,
    ::testing::Values(
        // A face leaning back at 60 degrees: too steep to climb.
        ObstacleCase{"LeaningBox",
                     shapedBody(glm::vec3(0.0f, 1.0f, 3.0f), kLeaning, {ShapeSettings::box(glm::vec3(20.0f, 2.0f, 0.5f))}),
                     [](glm::vec3 centre) {
                         const glm::vec3 normal = kLeaning * glm::vec3(0.0f, 0.0f, -1.0f);
                         return faceGap(centre, glm::vec3(0.0f, 1.0f, 3.0f) + 0.5f * normal, normal);
                     },
                     false},
        ObstacleCase{"BoxTurnedAboutUp",
                     shapedBody(glm::vec3(0.0f, 1.0f, 3.0f), kTurned, {ShapeSettings::box(glm::vec3(20.0f, 2.0f, 0.5f))}),
                     [](glm::vec3 centre) {
                         const glm::vec3 normal = kTurned * glm::vec3(0.0f, 0.0f, -1.0f);
                         return faceGap(centre, glm::vec3(0.0f, 1.0f, 3.0f) + 0.5f * normal, normal);
                     },
                     true},
        ObstacleCase{"Sphere", shapedBody(glm::vec3(0.0f, 1.0f, 4.0f), kUpright, {ShapeSettings::sphere(2.0f)}),
                     [](glm::vec3 centre) { return coreDistance(centre, glm::vec3(0.0f, 1.0f, 4.0f)) - 2.5f; },
                     false},
        ObstacleCase{"UprightCapsule",
                     shapedBody(glm::vec3(0.0f, 1.0f, 3.0f), kUpright, {ShapeSettings::capsule(1.0f, 4.0f)}),
                     [](glm::vec3 centre) {
                         return glm::length(glm::vec2(centre.x, centre.z - 3.0f)) - 1.5f;  // the cores side by side
                     },
                     false},
        // Along x, at the height of the mover's lower cap.
        ObstacleCase{"LyingCapsule",
                     shapedBody(glm::vec3(0.0f, 0.8f, 3.0f),
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
                                {ShapeSettings::capsule(0.8f, 40.0f)}),
                     [](glm::vec3 centre) {
                         return coreDistance(centre, glm::vec3(centre.x, 0.8f, 3.0f)) - 1.3f;
                     },
                     false},
        // Two boxes in one body; the mover meets the face of the first at z = 2.5.
        ObstacleCase{"TwoShapesOneTurned",
                     shapedBody(glm::vec3(0.0f, 1.0f, 3.0f), kUpright,
                                {ShapeSettings::box(glm::vec3(10.0f, 1.0f, 0.5f), glm::vec3(-9.9f, 0.0f, 0.0f)),
                                 [] {
                                     ShapeSettings s = ShapeSettings::box(glm::vec3(10.0f, 1.0f, 0.5f),
                                                                          glm::vec3(9.9f, 0.0f, 0.0f));
                                     s.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
                                     return s;
                                 }()}),
                     [](glm::vec3 centre) { return 2.5f - (centre.z + 0.5f); },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoverTest, ALongMoveStopsAtAThinWall) {
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(0.0f, 1.0f, 1.0f), glm::vec3(5.0f, 2.0f, 0.02f)));
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    const MoveResult r = world.move(mover, glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(r.sides);
    EXPECT_LT(world.capsuleCentre(mover).z + 0.5f, 0.98f + 1e-4f);
    EXPECT_GT(world.capsuleCentre(mover).z + 0.5f, 0.98f - 0.05f);
}

TEST(MoverTest, SlidesIntoACornerAndStaysOutOfBothWalls) {
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(staticBox(glm::vec3(0.0f, 2.0f, 2.1f), glm::vec3(5.0f, 2.0f, 0.1f)));   // face z = 2
    world.createBody(staticBox(glm::vec3(2.1f, 2.0f, 0.0f), glm::vec3(0.1f, 2.0f, 5.0f)));   // face x = 2
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    for (int i = 0; i < 50; ++i) {
        world.move(mover, glm::vec3(0.3f, -0.05f, 0.2f));
        const glm::vec3 c = world.capsuleCentre(mover);
        ASSERT_LE(c.x + 0.5f, 2.0f + 1e-4f);
        ASSERT_LE(c.z + 0.5f, 2.0f + 1e-4f);
    }
    EXPECT_NEAR(world.position(mover).x, 1.5f, 0.05f);
    EXPECT_NEAR(world.position(mover).z, 1.5f, 0.05f);
}

TEST(MoverTest, FallsOntoTheGroundAndIsGrounded) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 1.0f, 0.0f)));
    const MoveResult fall = world.move(mover, glm::vec3(0.0f, -5.0f, 0.0f));
    EXPECT_TRUE(fall.grounded);
    EXPECT_FALSE(fall.sides);
    EXPECT_NEAR(world.position(mover).y, 0.02f, 5e-3f);  // one skin above the floor
    // A small downward move while resting still finds the ground.
    EXPECT_TRUE(world.move(mover, glm::vec3(0.0f, -0.004f, 0.0f)).grounded);
    // A level move over flat ground touches nothing.
    const MoveResult level = world.move(mover, glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(level.grounded || level.sides || level.above);
    EXPECT_NEAR(level.moved.x, 0.5f, 1e-5f);
}

TEST(MoverTest, HitsACeilingAbove) {
    PhysicsWorld world;
    world.createBody(staticBox(glm::vec3(0.0f, 3.5f, 0.0f), glm::vec3(5.0f, 0.5f, 5.0f)));  // underside y = 3
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    const MoveResult r = world.move(mover, glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(r.above);
    EXPECT_NEAR(world.position(mover).y, 1.0f - 0.02f, 5e-3f);
}

TEST(MoverTest, WalksUpARampWithGravity) {
    PhysicsWorld world;
    world.createBody(floorBox());
    // A 20 degree ramp rising along +z from z = 2.
    const float angle = glm::radians(20.0f);
    BodySettings ramp = staticBox(glm::vec3(0.0f), glm::vec3(3.0f, 0.25f, 5.0f));
    ramp.rotation = glm::angleAxis(-angle, glm::vec3(1.0f, 0.0f, 0.0f));
    ramp.position = glm::vec3(0.0f, 5.0f * std::sin(angle) - 0.25f * std::cos(angle),
                              2.0f + 5.0f * std::cos(angle) + 0.25f * std::sin(angle));
    world.createBody(ramp);
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    MoverMotor motor;
    motor.setWalkVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
    for (int i = 0; i < 150; ++i) {
        motor.step(world, mover, 0.02f);
        world.step(0.02f);
    }
    const glm::vec3 p = world.position(mover);
    // Up the slope: the height matches the ramp's surface under the capsule's lowest point.
    EXPECT_GT(p.z, 5.0f);
    const float rampTop = (p.z - 2.0f) * std::tan(angle);
    EXPECT_GT(p.y, rampTop - 0.3f);
    EXPECT_TRUE(motor.isGrounded());

    // Standing still on the slope it does not slide down.
    motor.setWalkVelocity(glm::vec3(0.0f));
    const glm::vec3 before = world.position(mover);
    for (int i = 0; i < 100; ++i) motor.step(world, mover, 0.02f);
    EXPECT_NEAR(glm::length(world.position(mover) - before), 0.0f, 0.02f);
}

TEST(MoverTest, AWallTooSteepIsNotClimbed) {
    PhysicsWorld world;
    world.createBody(floorBox());
    BodySettings steep = staticBox(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(3.0f, 3.0f, 0.5f));
    steep.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1.0f, 0.0f, 0.0f));  // a 70 degree face
    world.createBody(steep);
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    MoverMotor motor;
    motor.setWalkVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
    for (int i = 0; i < 150; ++i) motor.step(world, mover, 0.02f);
    EXPECT_LT(world.position(mover).y, 0.2f);
}

struct SlopeCase {
    float slopeDegrees;
    bool slides;  // steeper than the mover's limit of 45 degrees
};

void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.slopeDegrees << " degrees"; }

std::string slopeName(const ::testing::TestParamInfo<SlopeCase>& info) {
    return std::to_string(static_cast<int>(info.param.slopeDegrees)) + "Degrees";
}

/// A wide slab tilted to rise along +z, its top face through the origin's column, and a mover
/// of the usual limit of 45 degrees standing a metre above the origin.
class SlopeTest : public ::testing::TestWithParam<SlopeCase> {
protected:
    void SetUp() override {
        BodySettings slope = staticBox(glm::vec3(0.0f), glm::vec3(10.0f, 0.25f, 10.0f));
        slope.rotation = glm::angleAxis(-glm::radians(GetParam().slopeDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
        world.createBody(slope);
        mover = world.createMover(standingMover(glm::vec3(0.0f, 1.0f, 0.0f)));
        ASSERT_FLOAT_EQ(world.slopeLimit(mover), 45.0f);
    }

    PhysicsWorld world;
    MoverId mover;
};

class MoverLandingTest : public SlopeTest {};

TEST_P(MoverLandingTest, FallingOntoASlopeItHoldsOnlyWhereTheSlopeIsWithinItsLimit) {
    const SlopeCase c = GetParam();
    // Falling at a steady 5 m/s: it lands within the first 20 steps, then keeps pressing down.
    const glm::vec3 fall(0.0f, -0.1f, 0.0f);
    for (int i = 0; i < 20; ++i) world.move(mover, fall);
    const glm::vec3 landed = world.position(mover);
    ASSERT_LT(landed.y, 1.0f) << "it never reached the slope";
    MoveResult last;
    for (int i = 0; i < 20; ++i) last = world.move(mover, fall);
    const glm::vec3 later = world.position(mover);
    EXPECT_TRUE(last.grounded) << "it touches the slope below";
    if (c.slides) {
        // Down the slope (towards -z), as far as the fall presses along it (0.5 m at 75 degrees).
        EXPECT_LT(later.z, landed.z - 0.3f);
        EXPECT_LT(later.y, landed.y - 0.3f);
    } else {
        EXPECT_NEAR(glm::length(later - landed), 0.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, MoverLandingTest,
                         ::testing::Values(SlopeCase{30.0f, false}, SlopeCase{60.0f, true}, SlopeCase{75.0f, true}),
                         slopeName);

class MotorOnASlopeTest : public SlopeTest {};

// Walked up the slope by its motor from where it lands: within the limit it climbs and stands;
// steeper, it slides down ever faster, neither creeping up nor coming to rest on the face.
TEST_P(MotorOnASlopeTest, WalkedUpASlopeItClimbsWithinTheLimitAndSlidesDownASteeperOne) {
    const SlopeCase c = GetParam();
    MoverMotor motor;
    motor.setWalkVelocity(glm::vec3(0.0f, 0.0f, 2.0f));
    const float dt = 1.0f / 60.0f;
    bool touched = false;
    for (int i = 0; i < 30; ++i) touched |= motor.step(world, mover, dt).grounded;  // half a second: landed
    ASSERT_TRUE(touched) << "it never reached the slope";
    const glm::vec3 landed = world.position(mover);
    glm::vec3 before = landed;
    for (int i = 0; i < 120; ++i) {
        if (i == 60) before = world.position(mover);
        motor.step(world, mover, dt);
    }
    const glm::vec3 end = world.position(mover);
    const float lastSecondDrop = before.y - end.y;
    if (c.slides) {
        EXPECT_FALSE(motor.isGrounded()) << "a face steeper than the limit is no ground";
        EXPECT_LT(end.z, landed.z - 1.0f) << "down the slope, against the walk";
        // Falling along the face: more than half of a free fall's 9.81 * (1.5 - 0.5) m in the second
        // second, where creeping at rest would drop millimetres.
        EXPECT_GT(lastSecondDrop, 4.0f);
    } else {
        EXPECT_TRUE(motor.isGrounded());
        EXPECT_GT(end.z, landed.z + 1.5f) << "up the slope, with the walk";
        EXPECT_GT(end.y, landed.y + 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, MotorOnASlopeTest,
                         ::testing::Values(SlopeCase{20.0f, false}, SlopeCase{40.0f, false}, SlopeCase{50.0f, true},
                                           SlopeCase{70.0f, true}),
                         slopeName);

TEST(MoverTest, ADisabledMoverPassesThroughAWall) {
    PhysicsWorld world;
    world.createBody(wall());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    world.setEnabled(mover, false);
    const MoveResult r = world.move(mover, glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(r.sides);
    EXPECT_FLOAT_EQ(world.position(mover).z, 5.0f);

    // Enabled again, it is blocked again.
    world.setEnabled(mover, true);
    world.move(mover, glm::vec3(0.0f, 0.0f, -5.0f));
    EXPECT_GT(world.capsuleCentre(mover).z - 0.5f, kWallFace + 0.2f - 1e-4f);
}

TEST(MoverTest, ADisabledMoverDoesNotBlockOthers) {
    PhysicsWorld world;
    const MoverId blocker = world.createMover(standingMover(glm::vec3(0.0f, 0.0f, 2.0f)));
    const MoverId walker = world.createMover(standingMover(glm::vec3(0.0f)));
    world.move(walker, glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_LT(world.position(walker).z, 1.01f);
    world.setPosition(walker, glm::vec3(0.0f));
    world.setEnabled(blocker, false);
    world.move(walker, glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_FLOAT_EQ(world.position(walker).z, 4.0f);
}

TEST(MoverTest, MasksDecideWhatBlocks) {
    PhysicsWorld world;
    BodySettings glass = wall();
    glass.layer = 3;
    world.createBody(glass);
    MoverSettings ghost = standingMover(glm::vec3(0.0f));
    ghost.mask = kAllLayers & ~layerBit(3);
    const MoverId mover = world.createMover(ghost);
    world.move(mover, glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(world.position(mover).z, 5.0f);
}

TEST(MoverTest, ADynamicBodyBlocksTheMover) {
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(test::dynamicBox(glm::vec3(0.0f, 0.5f, 2.0f), glm::vec3(0.5f), 50.0f));
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 0.02f, 0.0f)));
    const MoveResult r = world.move(mover, glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(r.sides);
    EXPECT_LT(world.capsuleCentre(mover).z + 0.5f, 1.5f + 1e-3f);
}

TEST(MoverTest, AnOverlapIsPushedOutBeforeMoving) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, -0.3f, 0.0f)));  // sunk into the floor
    world.move(mover, glm::vec3(0.0f));
    EXPECT_NEAR(world.position(mover).y, 0.02f, 5e-3f);
}

TEST(MoverTest, TheCentreOffsetMovesTheCapsuleNotThePosition) {
    PhysicsWorld world;
    const MoverId mover = world.createMover(standingMover(glm::vec3(1.0f, 0.0f, 0.0f)));
    world.setCentre(mover, glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(world.position(mover), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.capsuleCentre(mover), glm::vec3(1.0f, 2.0f, 0.0f));
    // The offset turns with the owner; the capsule stays upright.
    world.setCentre(mover, glm::vec3(0.0f, 1.0f, 1.0f));
    world.setRotation(mover, glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 c = world.capsuleCentre(mover);
    EXPECT_NEAR(c.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.y, 1.0f, 1e-5f);
    EXPECT_NEAR(c.z, 0.0f, 1e-5f);
}

TEST(MoverTest, AShorterCapsuleFitsUnderALowCeiling) {
    PhysicsWorld world;
    world.createBody(floorBox());
    world.createBody(staticBox(glm::vec3(0.0f, 2.0f, 3.0f), glm::vec3(5.0f, 0.5f, 1.0f)));  // underside y = 1.5
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 0.02f, 0.0f)));
    world.move(mover, glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_LT(world.position(mover).z, 2.0f);
    world.setPosition(mover, glm::vec3(0.0f, 0.02f, 0.0f));
    world.setHeight(mover, 1.2f);
    world.setCentre(mover, glm::vec3(0.0f, 0.6f, 0.0f));
    world.move(mover, glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(world.position(mover).z, 5.0f, 1e-4f);
}

TEST(MoverMotorTest, GravityPullsDownAndTheGroundHolds) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 3.0f, 0.0f)));
    MoverMotor motor;
    for (int i = 0; i < 100; ++i) motor.step(world, mover, 0.02f);
    EXPECT_TRUE(motor.isGrounded());
    EXPECT_NEAR(world.position(mover).y, 0.02f, 5e-3f);
    EXPECT_FLOAT_EQ(motor.verticalSpeed(), 0.0f);
}

TEST(MoverMotorTest, AJumpReachesItsHeightOncePerPress) {
    PhysicsWorld world;
    world.createBody(floorBox());
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f)));
    MoverMotorSettings settings;
    settings.jumpHeight = 1.5f;
    MoverMotor motor(settings);
    for (int i = 0; i < 10; ++i) motor.step(world, mover, 0.02f);
    ASSERT_TRUE(motor.isGrounded());

    motor.setJumpInput(true);
    float top = 0.0f;
    int landings = 0;
    bool airborne = false;
    for (int i = 0; i < 300; ++i) {  // 6 s with the input held all along
        motor.step(world, mover, 0.02f);
        top = std::max(top, world.position(mover).y);
        if (!motor.isGrounded()) airborne = true;
        if (airborne && motor.isGrounded()) {
            ++landings;
            airborne = false;
        }
    }
    EXPECT_NEAR(top, 1.5f, 0.1f);
    EXPECT_EQ(landings, 1);  // holding the input does not jump again

    motor.setJumpInput(false);
    motor.setJumpInput(true);
    motor.step(world, mover, 0.02f);
    EXPECT_GT(world.position(mover).y, 0.05f);
}

TEST(MoverMotorTest, ADisabledMotorAppliesNothing) {
    PhysicsWorld world;
    const MoverId mover = world.createMover(standingMover(glm::vec3(0.0f, 5.0f, 0.0f)));
    MoverMotor motor;
    motor.setWalkVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
    motor.setEnabled(false);
    for (int i = 0; i < 50; ++i) motor.step(world, mover, 0.02f);
    EXPECT_EQ(world.position(mover), glm::vec3(0.0f, 5.0f, 0.0f));
    motor.setEnabled(true);
    motor.step(world, mover, 0.02f);
    EXPECT_GT(world.position(mover).x, 0.0f);
    EXPECT_LT(world.position(mover).y, 5.0f);
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

TEST(MoverGroupTest, TheMoversOwnGroupNeverBlocksIt) {
    PhysicsWorld world;
    BodySettings own = test::staticBox(glm::vec3(0.0f, 1.0f, 1.0f), glm::vec3(1.0f));
    own.group = 3;
    world.createBody(own);
    MoverSettings s = test::standingMover(glm::vec3(0.0f));
    s.group = 3;
    const MoverId mover = world.createMover(s);
    world.move(mover, glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_FLOAT_EQ(world.position(mover).z, 4.0f);
}

}  // namespace
}  // namespace mc
