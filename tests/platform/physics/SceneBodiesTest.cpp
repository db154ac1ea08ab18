#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "PhysicsSceneFixture.h"
#include "platform/scene/SceneManager.h"

namespace mc {
namespace {

class SceneBodiesTest : public test::PhysicsSceneFixture {
protected:
    /// A ball of radius 0.5 with a rigid body at `position` on `layer`.
    RigidBody& ball(const std::string& name, Vec3 position, int layer = 0) {
        Object& o = object(name, position, layer);
        o.add<SphereCollider>();
        return o.add<RigidBody>();
    }
};

TEST_F(SceneBodiesTest, ASphereDroppedOntoABoxComesToRestOnIt) {
    Object& table = object("Table", Vec3(0.0f, 0.5f, 0.0f));  // top at y = 1
    table.setLocalScale(Vec3(4.0f, 1.0f, 4.0f));
    table.add<BoxCollider>();
    RigidBody& body = ball("Ball", Vec3(0.3f, 4.0f, -0.2f));
    steps(300);
    const Vec3 p = body.object().position();
    EXPECT_NEAR(p.y, 1.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.02f);
    EXPECT_NEAR(p.z, -0.2f, 0.02f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(SceneBodiesTest, TheColliderCentreAndTheObjectScaleShapeTheBody) {
    floor();
    Object& crate = object("Crate", Vec3(0.0f, 3.0f, 0.0f));
    crate.setLocalScale(Vec3(2.0f));
    crate.add<BoxCollider>().center = Vec3(0.0f, 0.5f, 0.0f);  // a unit box standing on the origin
    crate.add<RigidBody>().freezeRotation = true;
    steps(200);
    EXPECT_NEAR(crate.position().y, 0.0f, 0.02f);
}

TEST_F(SceneBodiesTest, CodeThatMovesADynamicBodysObjectTeleportsIt) {
    floor();
    RigidBody& body = ball("Ball", Vec3(0.0f, 0.5f, 0.0f));
    steps(20);
    body.object().setPosition(Vec3(5.0f, 3.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(body.object().position().x, 5.0f, 1e-4f);
    EXPECT_LT(body.object().position().y, 3.0f);  // and it falls from there
    EXPECT_GT(body.object().position().y, 2.9f);
}

TEST_F(SceneBodiesTest, AKinematicBodyIgnoresForcesAndFollowsItsObject) {
    RigidBody& body = ball("Ball", Vec3(0.0f, 5.0f, 0.0f));
    body.setKinematic(true);
    body.addForce(Vec3(1000.0f, 0.0f, 0.0f));
    body.addForce(Vec3(0.0f, 0.0f, 10.0f), ForceMode::Impulse);
    body.addExplosionForce(1000.0f, Vec3(0.0f, 4.0f, 0.0f), 5.0f);
    steps(20);
    EXPECT_EQ(body.object().position(), Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(body.velocity(), Vec3(0.0f));

    // It follows its object, and pushes what is in its way.
    RigidBody& pushed = ball("Pushed", Vec3(2.0f, 5.0f, 0.0f));
    pushed.useGravity = false;
    for (int i = 1; i <= 40; ++i) {
        body.object().setPosition(Vec3(0.05f * static_cast<float>(i), 5.0f, 0.0f));
        steps(1);
    }
    EXPECT_EQ(body.object().position(), Vec3(2.0f, 5.0f, 0.0f));
    EXPECT_GT(pushed.object().position().x, 2.5f);
}

TEST_F(SceneBodiesTest, SwitchingKinematicOffMakesItFallAgainAndTakeForces) {
    RigidBody& body = ball("Ball", Vec3(0.0f, 5.0f, 0.0f));
    body.setKinematic(true);
    steps(10);
    EXPECT_EQ(body.object().position().y, 5.0f);
    // Carried somewhere while kinematic, then let go with a push (the throw of a grabbed object).
    body.object().setPosition(Vec3(0.0f, 8.0f, 0.0f));
    body.setKinematic(false);
    body.addForce(Vec3(500.0f, 0.0f, 0.0f));
    steps(10);
    EXPECT_LT(body.object().position().y, 8.0f);
    EXPECT_GT(body.object().position().x, 1.0f);
    EXPECT_LT(body.velocity().y, 0.0f);
}

TEST_F(SceneBodiesTest, AnExplosionPushesOnlyMaskedLayersAndHarderNearItsCentre) {
    // The shell blast: every collider in reach on the mask; those with a rigid body are pushed.
    RigidBody& near = ball("Near", Vec3(1.0f, 0.0f, 0.0f), 1);
    RigidBody& farther = ball("Farther", Vec3(0.0f, 0.0f, 3.0f), 1);
    RigidBody& beyond = ball("Beyond", Vec3(-7.0f, 0.0f, 0.0f), 1);
    RigidBody& otherLayer = ball("OtherLayer", Vec3(0.0f, 0.0f, -1.0f), 2);
    Object& wall = object("Wall", Vec3(-1.5f, 0.0f, 0.0f), 1);
    wall.add<BoxCollider>();
    for (RigidBody* b : {&near, &farther, &beyond, &otherLayer}) b->useGravity = false;
    steps(1);

    std::vector<std::string> found;
    for (Collider* c : physics().overlapSphere(Vec3(0.0f), 5.0f, layerBit(1))) {
        found.push_back(c->object().name());
        if (RigidBody* b = c->attachedRigidBody()) b->addExplosionForce(1000.0f, Vec3(0.0f), 5.0f);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Near", "Farther", "Wall"}));
    steps(1);
    const Vec3 vNear = near.velocity();
    const Vec3 vFar = farther.velocity();
    EXPECT_GT(vNear.x, 0.0f);
    EXPECT_GT(vFar.z, 0.0f);
    EXPECT_GT(glm::length(vNear), 2.0f * glm::length(vFar));  // 1 - 1/5 against 1 - 3/5
    EXPECT_EQ(beyond.velocity(), Vec3(0.0f));
    EXPECT_EQ(otherLayer.velocity(), Vec3(0.0f));
}

TEST_F(SceneBodiesTest, ADisabledColliderNeitherCollidesNorBlocks) {
    Object& ground = floor();
    RigidBody& body = ball("Ball", Vec3(0.0f, 1.0f, 0.0f));
    ground.get<BoxCollider>()->setEnabled(false);
    steps(50);
    EXPECT_LT(body.object().position().y, -1.0f);
    EXPECT_TRUE(physics().overlapSphere(Vec3(0.0f, -0.5f, 0.0f), 1.0f).size() <= 1u);  // the ball at most
}

TEST_F(SceneBodiesTest, ABodysOwnColliderSwitchedOffLetsItFallThrough) {
    floor();
    RigidBody& body = ball("Ball", Vec3(0.0f, 0.5f, 0.0f));
    steps(20);
    EXPECT_NEAR(body.object().position().y, 0.5f, 0.02f);
    body.object().get<SphereCollider>()->setEnabled(false);
    steps(50);
    EXPECT_LT(body.object().position().y, -1.0f);
}

TEST_F(SceneBodiesTest, ACubeMadeAtRunTimeBlocksAtOnce) {
    // The particle bump: a cube primitive with its box collider placed under a body.
    RigidBody& body = ball("Ball", Vec3(0.0f, 2.0f, 0.0f));
    Object& cube = world.createObject("Cube");
    cube.add<BoxCollider>();
    cube.setPosition(Vec3(0.0f, 0.5f, 0.0f));
    steps(100);
    EXPECT_NEAR(body.object().position().y, 1.5f, 0.02f);
}

TEST_F(SceneBodiesTest, ARigidBodyAddedLaterTakesOverItsObjectsColliders) {
    floor();
    Object& crate = object("Crate", Vec3(0.0f, 3.0f, 0.0f));
    crate.add<BoxCollider>();
    steps(5);
    EXPECT_EQ(crate.position().y, 3.0f);  // a static box
    crate.add<RigidBody>();
    steps(150);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_EQ(physics().overlapSphere(Vec3(0.0f, 0.5f, 0.0f), 0.2f).size(), 1u);  // no static copy left
}

// A crate whose box collider sits on a child object (or deeper): the collider is a shape of the
// crate's body, so the crate rests on the ground where its shape touches it, without sinking into
// itself or drifting.
struct ChildShapeCase {
    const char* name;
    Vec3 crateScale;
    Vec3 holderPosition;  // an object between the crate and the box; zero: the box is a direct child
    Vec3 boxPosition;     // local to its parent
    Vec3 boxEuler;        // degrees, local
    Vec3 boxSize;
    float restingY;       // where the crate's origin comes to rest
};

void PrintTo(const ChildShapeCase& c, std::ostream* os) { *os << c.name; }

class ChildShapeTest : public SceneBodiesTest, public ::testing::WithParamInterface<ChildShapeCase> {};

TEST_P(ChildShapeTest, ACrateWithAChildColliderRestsOnTheGround) {
    const ChildShapeCase c = GetParam();
    floor();
    Object& crate = object("Crate", Vec3(1.0f, 4.0f, -1.0f));
    crate.setLocalScale(c.crateScale);
    RigidBody& body = crate.add<RigidBody>();
    Object* parent = &crate;
    if (c.holderPosition != Vec3(0.0f)) {
        parent = &world.createObject("Holder", &crate);
        parent->setLocalPosition(c.holderPosition);
    }
    Object& box = world.createObject("Box", parent);
    box.setLocalPosition(c.boxPosition);
    box.setLocalEulerAngles(c.boxEuler);
    box.add<BoxCollider>().size = c.boxSize;
    steps(300);
    const Vec3 p = crate.position();
    EXPECT_NEAR(p.y, c.restingY, 0.03f);
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.z, -1.0f, 0.01f);
    EXPECT_GT(std::abs(crate.rotation().w), 0.99999f) << "the crate turned";
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    // The child's collider is found as the crate's, and no static copy of it is left behind.
    const auto found = physics().overlapSphere(box.position(), 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], box.get<Collider>());
    EXPECT_TRUE(physics().overlapSphere(Vec3(1.0f, 4.0f, -1.0f), 0.1f).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ChildShapeTest,
    ::testing::Values(ChildShapeCase{"CentredChild", Vec3(1.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), 0.5f},
                      ChildShapeCase{"RaisedChild", Vec3(1.0f), Vec3(0.0f), Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f),
                                     Vec3(1.0f), 0.0f},
                      ChildShapeCase{"TurnedChild", Vec3(1.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f),
                                     Vec3(0.6f, 2.0f, 1.0f), 0.3f},
                      ChildShapeCase{"ScaledCrate", Vec3(2.0f), Vec3(0.0f), Vec3(0.0f, 0.25f, 0.0f), Vec3(0.0f),
                                     Vec3(1.0f), 0.5f},
                      ChildShapeCase{"Grandchild", Vec3(1.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
                                     Vec3(0.0f), Vec3(1.0f), 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneBodiesTest, ARigidBodyBelowAnotherIsABodyOfItsOwn) {
    floor();
    Object& crate = object("Crate", Vec3(0.0f, 0.5f, 0.0f));
    crate.add<BoxCollider>();
    crate.add<RigidBody>();
    Object& lid = world.createObject("Lid", &crate);
    lid.setLocalPosition(Vec3(0.0f, 3.0f, 0.0f));
    Object& plank = world.createObject("Plank", &lid);
    plank.add<BoxCollider>().size = Vec3(1.0f, 0.2f, 1.0f);
    lid.add<RigidBody>();
    steps(250);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
    // The lid and its plank fell on their own and lie on top of the crate.
    EXPECT_NEAR(lid.position().y, 1.1f, 0.03f);
}

TEST_F(SceneBodiesTest, ContinuousCollisionSetRightAfterTheBodyIsAddedHolds) {
    Object& wall = object("Wall", Vec3(0.0f, 0.0f, 5.0f));
    wall.setLocalScale(Vec3(10.0f, 10.0f, 0.1f));
    wall.add<BoxCollider>();
    Object& shell = object("Shell", Vec3(0.0f, 0.0f, 0.0f));
    shell.add<SphereCollider>().radius = 0.05f;
    RigidBody& body = shell.add<RigidBody>();
    body.useGravity = false;
    body.continuousCollision = true;
    steps(1);
    body.setVelocity(Vec3(0.0f, 0.0f, 300.0f));  // 6 units a step, the wall is 0.1 thick
    steps(5);
    EXPECT_LT(shell.position().z, 5.0f);

    body.continuousCollision = false;  // and off again: it passes
    shell.setPosition(Vec3(0.0f));
    steps(1);
    body.setVelocity(Vec3(0.0f, 0.0f, 300.0f));
    steps(5);
    EXPECT_GT(shell.position().z, 5.0f);
}

TEST_F(SceneBodiesTest, ABodyThatFallsBelowTheWorldComesBackToWhereItLastRested) {
    EXPECT_FALSE(physics().fallLimit().has_value()) << "no ground, no limit";
    Object& table = object("Table", Vec3(0.0f, -0.5f, 0.0f));  // top at y = 0, bottom at -1
    table.setLocalScale(Vec3(4.0f, 1.0f, 4.0f));
    table.add<BoxCollider>();
    steps(1);
    ASSERT_TRUE(physics().fallLimit().has_value());
    EXPECT_FLOAT_EQ(*physics().fallLimit(), -1.0f - PhysicsSystem::kFallDepth);

    RigidBody& body = ball("Ball", Vec3(1.0f, 2.0f, 0.5f));
    steps(250);  // falls onto the table and comes to rest there
    ASSERT_FALSE(body.isAwake());
    const Vec3 rested = body.object().position();
    EXPECT_NEAR(rested.y, 0.5f, 0.02f);

    body.setVelocity(Vec3(6.0f, 0.0f, 0.0f));  // off the table, into the void
    float lowest = rested.y;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        lowest = std::min(lowest, body.object().position().y);
    }
    EXPECT_LT(lowest, -40.0f);
    EXPECT_NEAR(body.object().position().x, rested.x, 0.02f);
    EXPECT_NEAR(body.object().position().y, rested.y, 0.02f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(SceneBodiesTest, ASceneSetsItsOwnFallLimitUntilTheNextScene) {
    ASSERT_TRUE(world.scenes().loadList().ok());
    RigidBody& body = ball("Ball", Vec3(0.0f, 0.0f, 0.0f));
    physics().setFallLimit(-3.0f);
    for (int i = 0; i < 100; ++i) {
        steps(1);
        ASSERT_GT(body.object().position().y, -3.5f);
    }
    ASSERT_TRUE(world.scenes().loadNow("alpha").ok());
    EXPECT_NE(physics().fallLimit(), std::optional<float>(-3.0f));
}

// Code may switch the physics components of an object that has never been active (a form whose
// control set was never shown); they are listed then and must leave with their object however it
// goes: destroyed in a frame or with the scene. The sanitized build sees any dangling entry.
struct NeverActiveCase {
    const char* name;
    bool activateFirst;  // shown once, then hidden again before it goes
    bool withScene;      // goes with a scene change instead of being destroyed
};

void PrintTo(const NeverActiveCase& c, std::ostream* os) { *os << c.name; }

class NeverActiveTest : public SceneBodiesTest, public ::testing::WithParamInterface<NeverActiveCase> {};

TEST_P(NeverActiveTest, ComponentsSwitchedByCodeLeaveWithTheirObject) {
    const NeverActiveCase c = GetParam();
    ASSERT_TRUE(world.scenes().loadList().ok());
    floor();
    Object& set = object("ControlSet");
    set.setActive(false);
    Object& car = world.createObject("Car", &set);
    car.add<BoxCollider>();
    RigidBody& body = car.add<RigidBody>();
    Object& walker = world.createObject("Walker", &set);
    CharacterMover& mover = walker.add<CharacterMover>();
    walker.add<ParticleSystem>();
    body.setKinematic(true);
    mover.setCenter(Vec3(0.0f, 1.5f, 0.0f));
    mover.move(Vec3(0.5f, 0.0f, 0.0f));
    steps(2);
    if (c.activateFirst) {
        set.setActive(true);
        steps(2);
        set.setActive(false);
        steps(1);
    }
    body.setKinematic(false);
    if (c.withScene) {
        ASSERT_TRUE(world.scenes().loadNow("alpha").ok());
    } else {
        world.destroy(set);
        steps(1);
    }
    steps(3);
    if (!c.withScene) {
        EXPECT_EQ(physics().overlapSphere(Vec3(0.0f, 0.5f, 0.0f), 3.0f).size(), 1u);  // the floor
    }
    ASSERT_TRUE(world.scenes().loadNow("alpha").ok());
    steps(2);
}

INSTANTIATE_TEST_SUITE_P(Ways, NeverActiveTest,
                         ::testing::Values(NeverActiveCase{"DestroyedNeverShown", false, false},
                                           NeverActiveCase{"SceneChangeNeverShown", false, true},
                                           NeverActiveCase{"DestroyedAfterShowing", true, false},
                                           NeverActiveCase{"SceneChangeAfterShowing", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneBodiesTest, TheSameScriptedSceneTwiceGivesTheSameTrace) {
    auto run = [](std::vector<float>& out) {
        Engine engine(test::testEngineSettings());
        World& w = engine.world();
        Object& ground = w.createObject("Floor");
        ground.setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.setLocalScale(Vec3(50.0f, 1.0f, 50.0f));
        ground.add<BoxCollider>();
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            Object& o = w.createObject("Body" + std::to_string(i));
            o.setPosition(Vec3(static_cast<float>(i % 4) * 0.7f, 1.0f + static_cast<float>(i / 4) * 0.9f, 0.0f));
            if (i % 2) {
                o.add<SphereCollider>().radius = 0.4f;
            } else {
                o.add<BoxCollider>().size = Vec3(0.7f);
            }
            bodies.push_back(&o.add<RigidBody>());
        }
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 40)
                for (RigidBody* b : bodies) b->addExplosionForce(600.0f, Vec3(1.0f, 0.0f, 0.0f), 5.0f, 1.0f);
            w.frame(1.0f / 60.0f);
            for (RigidBody* b : bodies) {
                const Vec3 p = b->object().position();
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        }
    };
    std::vector<float> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace mc
