/*
 * Drives characters through a simulated world and checks where they end up: stopped by walls and
 * ceilings, ignoring their own colliders, falling, jumping and standing. Tests build their scene
 * from the fixture's objects plus a wall and a walker. They then either call move on the
 * CharacterMover directly, or set inputs on a MoverDriver or CharacterMotor and advance frames.
 * Positions are read back from the object, so each check covers the mover and its object together.
 * Several tests switch a component off and on again, to pin down what each part does alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsSceneFixture.h"

namespace mc {
namespace {

using test::MoverDriver;

// A wall 0.2 thick whose near face is at z = 2, wide along x.
constexpr float kWallFace = 2.0f;

class SceneMoversTest : public test::PhysicsSceneFixture {
protected:
    // The box is scaled about its centre, so the centre sits half a thickness behind the face: z =
    // 2.1 with 0.2 of depth spans 2.0 to 2.2. It also spans y 0 to 4 and x -20 to 20.
    Object& wall() {
        Object& o = object("Wall", Vec3(0.0f, 2.0f, kWallFace + 0.1f));
        o.setLocalScale(Vec3(40.0f, 4.0f, 0.2f));
        o.add<BoxCollider>();
        return o;
    }
    /// A standing character (capsule 2 high, radius 0.5, centre (0, 1, 0)) driven by a behaviour.
    MoverDriver& walker(Vec3 position, Vec3 velocity, bool everyFrame) {
        Object& o = object("Walker", position);
        o.add<CharacterMover>();
        MoverDriver& d = o.add<MoverDriver>();
        d.velocity = velocity;
        d.everyFrame = everyFrame;
        return d;
    }
};

// One way of driving the walker: the frame rate, and whether the driver moves it in each frame or
// in the fixed step.
struct Drive {
    int framesPerSecond;
    bool everyFrame;
};

class SceneMoverWallTest : public SceneMoversTest, public ::testing::WithParamInterface<Drive> {};

// The heading splits the speed evenly: 4.5 * 0.707 is about 3.18 per second along each of x and z.
// The wall must cancel the z part and leave the x part, at coarse and fine frame rates alike.
TEST_P(SceneMoverWallTest, DrivenDiagonallyIntoAWallItSlidesAlongAndNeverPasses) {
    floor();
    wall();
    const float sprint = 4.5f;
    const Vec3 heading = glm::normalize(Vec3(1.0f, 0.0f, 1.0f));
    MoverDriver& driver = walker(Vec3(0.0f, 0.02f, 0.0f), heading * sprint, GetParam().everyFrame);
    const int fps = GetParam().framesPerSecond;
    bool touchedSide = false;
    // Three simulated seconds at any rate, so the distance bounds after the loop hold for each
    // parameter.
    for (int frame = 0; frame < 3 * fps; ++frame) {
        world.frame(1.0f / static_cast<float>(fps));
        touchedSide |= driver.last.sides;
        // The capsule's front is its radius, 0.5, ahead of the object. Checking in each frame
        // catches a brief dip into the wall that the end position would hide.
        ASSERT_LE(driver.object().position().z + 0.5f, kWallFace + 1e-4f) << "frame " << frame;
    }
    EXPECT_TRUE(touchedSide);
    const Vec3 end = driver.object().position();
    EXPECT_GT(end.z, kWallFace - 0.5f - 0.05f);       // pressed against the wall
    // Unhindered, x would reach about 9.55 in three seconds; 80 percent of that, about 7.64,
    // leaves room for loss to the contact. The wall's end at x = 20 stays out of reach.
    EXPECT_GT(end.x, 0.8f * sprint * 3.0f * heading.x);  // and slid along it
    EXPECT_NEAR(end.y, 0.02f, 5e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, SceneMoverWallTest,
                         ::testing::Values(Drive{10, false}, Drive{60, false}, Drive{240, false}, Drive{10, true},
                                           Drive{60, true}, Drive{240, true}),
                         [](const auto& info) {
                             // Gives names such as 10FpsInTheFrame. GoogleTest needs them unique
                             // and made of letters, digits or underscores.
                             return std::to_string(info.param.framesPerSecond) +
                                    (info.param.everyFrame ? "FpsInTheFrame" : "FpsInTheFixedStep");
                         });

TEST_F(SceneMoversTest, ADisabledMoverPassesThroughAndItsMoveJustTranslates) {
    wall();
    MoverDriver& driver = walker(Vec3(0.0f), Vec3(0.0f), false);
    CharacterMover& mover = *driver.object().get<CharacterMover>();
    mover.setEnabled(false);
    // The path from z = 0 to 5 crosses the whole wall, so an exact landing at 5 shows that no
    // collision was applied.
    const MoveResult r = mover.move(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(r.sides);
    EXPECT_EQ(r.moved, Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(driver.object().position(), Vec3(0.0f, 0.0f, 5.0f));
    // It blocks nothing either.
    MoverDriver& other = walker(Vec3(0.0f, 0.0f, 8.0f), Vec3(0.0f), false);
    // The way from z = 8 to 4 leads through the disabled walker, whose capsule would fill z 4.5 to
    // 5.5.
    other.object().get<CharacterMover>()->move(Vec3(0.0f, 0.0f, -4.0f));
    EXPECT_FLOAT_EQ(other.object().position().z, 4.0f);
    // Enabled again, it is blocked again.
    mover.setEnabled(true);
    mover.move(Vec3(0.0f, 0.0f, -5.0f));
    EXPECT_GT(driver.object().position().z - 0.5f, kWallFace + 0.2f - 1e-4f);
}

TEST_F(SceneMoversTest, SettingTheObjectsPositionTeleportsTheMover) {
    wall();
    MoverDriver& driver = walker(Vec3(0.0f), Vec3(0.0f), false);
    CharacterMover& mover = *driver.object().get<CharacterMover>();
    driver.object().setPosition(Vec3(0.0f, 0.0f, 5.0f));  // past the wall, by code
    // Had the mover kept its own old place at z = 0, this move would start in front of the wall
    // and end at 1 instead of 6.
    mover.move(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(driver.object().position().z, 6.0f);
}

TEST_F(SceneMoversTest, TheCentreTurnsWithTheObjectAndSetCenterMovesTheCapsule) {
    // A ceiling whose underside is at y = 2.5: a raised capsule no longer fits under it.
    Object& ceiling = object("Ceiling", Vec3(0.0f, 3.0f, 3.0f));
    ceiling.setLocalScale(Vec3(10.0f, 1.0f, 2.0f));
    ceiling.add<BoxCollider>();
    MoverDriver& driver = walker(Vec3(0.0f), Vec3(0.0f), false);
    CharacterMover& mover = *driver.object().get<CharacterMover>();
    // With its centre at y = 1 the capsule reaches from 0 to 2 and clears the underside at 2.5.
    mover.move(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(driver.object().position().z, 5.0f);
    // Back to the start, so that the second move takes the same path and only the centre differs.
    driver.object().setPosition(Vec3(0.0f));
    mover.setCenter(Vec3(0.0f, 2.0f, 0.0f));  // the jump's centre shift
    mover.move(Vec3(0.0f, 0.0f, 5.0f));
    // Raised to y 1 to 3, the capsule meets the ceiling's front side at z = 2, which holds the
    // object about a radius short of it.
    EXPECT_LT(driver.object().position().z, 2.0f);
    EXPECT_EQ(mover.center, Vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(SceneMoversTest, TheMoverIsNeverBlockedByItsOwnObjectsColliders) {
    MoverDriver& driver = walker(Vec3(0.0f), Vec3(0.0f), false);
    auto& sensor = driver.object().add<BoxCollider>();  // a solid box on the walker itself
    // The box spans z -0.1 to 0.9, so it overlaps the capsule and sticks out in front of it. If it
    // counted as an obstacle, the walker would be stuck from the start.
    sensor.center = Vec3(0.0f, 1.0f, 0.4f);
    driver.object().get<CharacterMover>()->move(Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_FLOAT_EQ(driver.object().position().z, 3.0f);
}

// Colliders below the mover's object (a kick box, a weapon, a model part) never push it or
// report it: 100 moves of no length leave it exactly where it stands.
struct OwnPartCase {
    const char* name;
    int depth;       // 1: a child of the mover's object, 2: a grandchild
    bool trigger;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise dump raw bytes.
void PrintTo(const OwnPartCase& c, std::ostream* os) { *os << c.name; }

class SceneMoverOwnPartTest : public SceneMoversTest, public ::testing::WithParamInterface<OwnPartCase> {};

TEST_P(SceneMoverOwnPartTest, ItsOwnPartsNeitherPushNorReport) {
    const OwnPartCase c = GetParam();
    MoverDriver& driver = walker(Vec3(2.0f, 0.0f, 1.0f), Vec3(0.0f), false);
    Object* part = &driver.object();
    // Each pass hangs a new object below the previous one, so part ends as the deepest: for depth
    // 2, Part1 under Part0 under the walker.
    for (int i = 0; i < c.depth; ++i) part = &world.createObject("Part" + std::to_string(i), part);
    part->setLocalPosition(Vec3(0.0f, 1.0f, 0.3f));  // deep inside the capsule
    auto& box = part->add<BoxCollider>();
    box.isTrigger = c.trigger;
    auto& log = part->add<test::ContactLog>();
    auto& moverLog = driver.object().add<test::ContactLog>();
    CharacterMover& mover = *driver.object().get<CharacterMover>();
    // The step after each move lets contacts be handed out, so both a push and a report would
    // show. Repeating it lets a tiny push add up, and the exact position check below would then
    // fail.
    for (int i = 0; i < 100; ++i) {
        mover.move(Vec3(0.0f));
        steps(1);
    }
    EXPECT_EQ(driver.object().position(), Vec3(2.0f, 0.0f, 1.0f));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(moverLog.lines.empty());
    // Walking carries its parts along unhindered.
    mover.move(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(driver.object().position().z, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Parts, SceneMoverOwnPartTest,
                         ::testing::Values(OwnPartCase{"SolidChild", 1, false}, OwnPartCase{"SolidGrandchild", 2, false},
                                           OwnPartCase{"TriggerChild", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneMoversTest, AWalkerThatFallsOffTheWorldIsBroughtBackToWhereItLastStood) {
    Object& ledge = object("Ledge", Vec3(0.0f, -0.5f, 0.0f));
    ledge.setLocalScale(Vec3(4.0f, 1.0f, 4.0f));  // top at y = 0, edges at ±2
    ledge.add<BoxCollider>();
    // The limit lies well below the -3 that marks a fall in the loop, so the fall is noticed
    // before the walker is brought back.
    physics().setFallLimit(-6.0f);
    Object& o = object("Walker");
    o.add<CharacterMover>();
    CharacterMotor& motor = o.add<CharacterMotor>();
    motor.inputMove = Vec3(0.0f, 0.0f, 3.0f);
    Vec3 lastStood = o.position();
    bool fell = false;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        if (o.position().y < -3.0f) fell = true;
        // This must come before lastStood is updated: otherwise the place it was brought back to
        // would be recorded, and comparing the two would prove nothing.
        if (fell && o.position().y > -1.0f) break;
        if (motor.isGrounded()) lastStood = o.position();
    }
    ASSERT_TRUE(fell);
    EXPECT_EQ(o.position(), lastStood);
    EXPECT_GT(lastStood.z, 1.5f);  // at the edge it walked off
    EXPECT_EQ(motor.verticalSpeed(), 0.0f) << "the fall is forgotten";
    // It stands there again: stopped, it stays.
    motor.inputMove = Vec3(0.0f);
    steps(20);
    EXPECT_NEAR(o.position().y, 0.0f, 0.05f);
    EXPECT_NEAR(o.position().z, lastStood.z, 1e-4f);
}

TEST_F(SceneMoversTest, TheMotorWalksWithGravityAndJumps) {
    floor();
    Object& body = object("Body", Vec3(0.0f, 3.0f, 0.0f));
    CharacterMover& mover = body.add<CharacterMover>();
    CharacterMotor& motor = body.add<CharacterMotor>();
    motor.jumpHeight = 1.5f;
    steps(100);
    EXPECT_TRUE(motor.isGrounded());
    EXPECT_TRUE(mover.isGrounded());
    // A resting character stands 0.02 above the floor, not on it; other tests here start their
    // walkers at that height.
    EXPECT_NEAR(body.position().y, 0.02f, 5e-3f);

    motor.inputMove = Vec3(2.0f, 0.0f, 0.0f);
    steps(50);
    // Speed 2 over 50 steps covers 2 units, so a step is 0.02 seconds.
    EXPECT_NEAR(body.position().x, 2.0f, 0.05f);

    motor.inputMove = Vec3(0.0f);
    motor.inputJump = true;
    float top = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // The peak is sampled after each step, since the body is down again by the end.
        top = std::max(top, body.position().y);
    }
    motor.inputJump = false;
    EXPECT_NEAR(top, 1.5f, 0.1f);
    EXPECT_TRUE(motor.isGrounded());
}

TEST_F(SceneMoversTest, ADisabledMotorAppliesNothing) {
    Object& body = object("Body", Vec3(0.0f, 5.0f, 0.0f));
    body.add<CharacterMover>();
    CharacterMotor& motor = body.add<CharacterMotor>();
    motor.inputMove = Vec3(1.0f, 0.0f, 0.0f);
    motor.setEnabled(false);  // the flying mode
    steps(50);
    // Exact equality: neither gravity nor the walking input may move it at all while the motor is
    // off.
    EXPECT_EQ(body.position(), Vec3(0.0f, 5.0f, 0.0f));
    motor.setEnabled(true);
    steps(1);
    // One step is enough to show both effects return: walking along x and falling along y.
    EXPECT_GT(body.position().x, 0.0f);
    EXPECT_LT(body.position().y, 5.0f);
}

TEST_F(SceneMoversTest, TheMotorLeavesABodyWithItsMoverSwitchedOffWhereCodePutsIt) {
    // A roar switches the mover off for a while: the body must not sink through the ground.
    floor();
    Object& body = object("Body", Vec3(0.0f, 0.02f, 0.0f));
    CharacterMover& mover = body.add<CharacterMover>();
    body.add<CharacterMotor>();
    steps(10);
    // Only the mover goes off; the motor stays enabled. A disabled mover's move translates without
    // collision, so gravity passed on to it would carry the body through the floor.
    mover.setEnabled(false);
    steps(100);
    EXPECT_NEAR(body.position().y, 0.02f, 5e-3f);
    mover.setEnabled(true);
    steps(10);
    EXPECT_NEAR(body.position().y, 0.02f, 5e-3f);
}

}  // namespace
}  // namespace mc
