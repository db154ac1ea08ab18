/*
 * Plays one scripted scene of bodies, a mover and particles repeatedly and compares the raw bytes
 * recorded from it, so a difference in a single bit fails. Each run builds its own world, motor
 * and particle simulation, so nothing of the scene carries over to the next. One test compares two
 * runs in a row, the other a lone run with one made while a second world is alive.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestWorld.h"
#include "platform/physics/MoverMotor.h"
#include "platform/physics/ParticleSimulation.h"

namespace mc {
namespace {

/// Raw bytes of every pose and event a scripted scene produces.
std::vector<unsigned char> scriptedRun() {
    PhysicsWorld world;
    ParticleSimulation particles;
    std::vector<unsigned char> record;
    auto keep = [&record](const auto& value) {
        // Takes the value's bytes as they lie in memory, so a type with padding or pointers would
        // put noise in the record.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        record.insert(record.end(), bytes, bytes + sizeof(value));
    };

    world.createBody(test::floorBox());
    for (int i = 0; i < 6; ++i) {
        world.createBody(test::staticBox(glm::vec3(-6.0f + 2.5f * static_cast<float>(i), 1.0f, 6.0f), glm::vec3(1.0f)));
    }
    std::vector<BodyId> bodies;
    for (int i = 0; i < 30; ++i) {
        // No two bodies start overlapped: neighbours are 0.9 apart and the widest pair needs 0.8.
        // Body 7 is a sphere of mass 4 at (-0.2, 1.9, 0.3).
        const glm::vec3 at(static_cast<float>(i % 5) * 0.9f - 2.0f, 1.0f + static_cast<float>(i / 5) * 0.9f,
                           static_cast<float>(i % 3) * 0.3f);
        bodies.push_back(i % 2 ? world.createBody(test::dynamicSphere(at, 0.4f, 1.0f + static_cast<float>(i % 4)))
                               : world.createBody(test::dynamicBox(at, glm::vec3(0.35f), 2.0f)));
    }
    world.createBody(test::triggerBox(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(2.0f, 0.5f, 2.0f)));
    const MoverId mover = world.createMover(test::standingMover(glm::vec3(-5.0f, 0.0f, -3.0f)));
    MoverMotor motor;
    ParticleSystemSettings spray;
    spray.position = glm::vec3(0.0f, 2.0f, -5.0f);
    spray.emissionRate = 50.0f;
    spray.collision = true;
    spray.gravityModifier = 1.0f;
    spray.playOnCreate = true;
    spray.seed = 42;
    particles.createSystem(spray);

    for (int step = 0; step < 300; ++step) {
        motor.setWalkVelocity(glm::vec3(std::sin(0.05f * static_cast<float>(step)) * 3.0f, 0.0f, 2.0f));
        motor.setJumpInput(step % 90 < 5);
        motor.step(world, mover, 0.02f);
        if (step == 100) world.explode(800.0f, glm::vec3(0.0f, 0.0f, 0.5f), 4.0f, 1.0f);
        if (step == 150) world.destroyBody(bodies[3]);
        world.step(0.02f);
        particles.step(0.02f, world);
        for (const BodyId id : bodies) {
            // The list keeps the id destroyed at step 150, so from then on 29 bodies are recorded.
            if (!world.isValid(id)) continue;
            keep(world.position(id));
            keep(world.rotation(id));
            keep(world.linearVelocity(id));
        }
        keep(world.position(mover));
        for (const ContactEvent& e : world.contactEvents()) {
            // Kept field by field, so padding inside the event stays out of the record.
            keep(e.kind);
            keep(e.a.collider.index);
            keep(e.b.collider.index);
            keep(e.point);
        }
        for (const ParticleHit& h : particles.hits()) keep(h.point);
    }
    return record;
}

TEST(PhysicsDeterminismTest, TheSameScriptedRunTwiceGivesBitIdenticalResults) {
    const std::vector<unsigned char> first = scriptedRun();
    const std::vector<unsigned char> second = scriptedRun();
    // Must stop the test on a mismatch, since memcmp reads the first length from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

TEST(PhysicsDeterminismTest, AWorldLivingBesideAnotherGivesTheSameResults) {
    const std::vector<unsigned char> alone = scriptedRun();
    PhysicsWorld neighbour;
    neighbour.createBody(test::floorBox());
    neighbour.createBody(test::dynamicSphere(glm::vec3(0.0f, 3.0f, 0.0f), 0.5f));
    neighbour.step(0.02f);
    const std::vector<unsigned char> beside = scriptedRun();
    // The neighbour must still step after another world has come and gone.
    neighbour.step(0.02f);
    EXPECT_EQ(alone, beside);
}

}  // namespace
}  // namespace mc
