#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"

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
