/*
 * Runs particle systems through a fixed-step simulation and checks emission, motion, collision,
 * lifetime and handle reuse. Each test builds its own ParticleSimulation, creates systems from
 * settings, starts them with play() or playOnCreate, and then advances them with step(), which
 * takes the PhysicsWorld that supplies gravity and colliders. Results are read back between steps
 * through particles(), hits() and isPlaying(). No state passes between tests, so the expected
 * counts follow from the settings and the number of steps alone.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "platform/physics/ParticleSimulation.h"

namespace mc {
namespace {

// Step counts below are times in disguise: 50 steps make one second.
constexpr float kStep = 0.02f;

// Emits exactly one particle, straight along the emitter's forward axis (+Z when unrotated), so
// its path can be computed by hand: 10 units/s is 0.2 units a step. The 5 s lifetime outlasts the
// tests that use it, so a particle that vanishes there did not die of age.
ParticleSystemSettings oneShot() {
    ParticleSystemSettings s;
    s.emissionRate = 0.0f;
    s.burstCount = 1;
    s.looping = false;
    s.duration = 1.0f;
    s.lifetime = 5.0f;
    s.startSpeed = 10.0f;
    s.spreadAngle = 0.0f;
    return s;
}

TEST(ParticleSimulationTest, AParticleHittingABoxRaisesOneHitAndDies) {
    PhysicsWorld world;
    const BodyId box = world.createBody(test::staticBox(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f), 77));
    ParticleSimulation sim;
    ParticleSystemSettings s = oneShot();
    s.collision = true;
    s.user = 5;
    const ParticleSystemId system = sim.createSystem(s);
    sim.play(system);

    int hits = 0;
    // The box face is at z = 3 - 1 = 2, reached after about 10 steps. Running on to 2 s passes the
    // 1 s duration, which the final isPlaying() check needs. Hits are summed over the steps, so a
    // hit still listed after its own step would push the count above 1.
    for (int i = 0; i < 100; ++i) {
        sim.step(kStep, world);
        for (const ParticleHit& h : sim.hits()) {
            ++hits;
            EXPECT_EQ(h.system, system);
            EXPECT_EQ(h.systemUser, 5u);
            EXPECT_EQ(h.collider, BodyOrMover(box));
            EXPECT_EQ(h.colliderUser, 77u);
            EXPECT_NEAR(h.point.z, 2.0f, 1e-3f);
            EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f);
        }
    }
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(sim.particles(system).empty());
    EXPECT_FALSE(sim.isPlaying(system));  // its duration is over and its only particle is gone
}

TEST(ParticleSimulationTest, ParticlesPassCollidersWhenCollisionIsOffOrMasked) {
    PhysicsWorld world;
    BodySettings wall = test::staticBox(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f));
    wall.layer = 4;
    world.createBody(wall);
    ParticleSimulation sim;
    ParticleSystemSettings off = oneShot();
    ParticleSystemSettings masked = oneShot();
    masked.collision = true;
    // The wall spans z = 2 to 4, right across the path. Clearing bit 4 leaves collision on but
    // excludes the wall's layer, so the two systems reach the same result by different settings.
    masked.collisionMask = kAllLayers & ~layerBit(4);
    const ParticleSystemId a = sim.createSystem(off);
    const ParticleSystemId b = sim.createSystem(masked);
    sim.play(a);
    sim.play(b);
    for (int i = 0; i < 50; ++i) {
        sim.step(kStep, world);
        EXPECT_TRUE(sim.hits().empty());
    }
    ASSERT_EQ(sim.particles(a).size(), 1u);
    // 50 steps of 0.2 units give 10, which holds only if the particle also moves for the full step
    // in which it is emitted.
    EXPECT_NEAR(sim.particles(a)[0].position.z, 10.0f, 1e-3f);
    EXPECT_EQ(sim.particles(b).size(), 1u);
}

TEST(ParticleSimulationTest, AFastParticleDoesNotSkipAThinWall) {
    PhysicsWorld world;
    world.createBody(test::staticBox(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f, 1.0f, 0.01f)));
    ParticleSimulation sim;
    ParticleSystemSettings s = oneShot();
    s.startSpeed = 500.0f;  // 10 units a step
    s.collision = true;
    s.collisionRadius = 0.05f;
    const ParticleSystemId system = sim.createSystem(s);
    sim.play(system);
    // One step carries the particle from z = 0 to z = 10, past a wall only 0.02 thick at z = 3.
    // Testing just the end position would miss it; the whole segment has to be checked.
    sim.step(kStep, world);
    EXPECT_EQ(sim.hits().size(), 1u);
}

TEST(ParticleSimulationTest, EmissionFollowsRateBurstLifetimeAndMaximum) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s;
    s.emissionRate = 100.0f;
    s.burstCount = 7;
    s.lifetime = 0.5f;
    s.duration = 10.0f;
    s.maxParticles = 1000;
    const ParticleSystemId system = sim.createSystem(s);
    EXPECT_FALSE(sim.isPlaying(system));
    sim.step(kStep, world);
    EXPECT_TRUE(sim.particles(system).empty());  // not playing yet

    sim.play(system);
    sim.step(kStep, world);
    // The burst of 7 and the rate's share, 100 * 0.02 = 2, both arrive in the first step after
    // play().
    EXPECT_EQ(sim.particles(system).size(), 7u + 2u);
    for (int i = 0; i < 49; ++i) sim.step(kStep, world);  // 1 s in all
    // Burst gone after its 0.5 s life; the rate keeps about 0.5 s worth alive.
    EXPECT_NEAR(static_cast<float>(sim.particles(system).size()), 50.0f, 2.0f);

    ParticleSystemSettings capped = s;
    capped.maxParticles = 20;
    const ParticleSystemId small = sim.createSystem(capped);
    sim.play(small);
    // Uncapped, the count would be 7 + 2 a step, or 21 by step 7. The 20 steps last 0.4 s, less
    // than the 0.5 s lifetime, so the cap is what holds the count at 20.
    for (int i = 0; i < 20; ++i) sim.step(kStep, world);
    EXPECT_EQ(sim.particles(small).size(), 20u);
}

TEST(ParticleSimulationTest, ANonLoopingSystemStopsAfterItsDurationOnceItsParticlesDie) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s;
    s.emissionRate = 50.0f;
    s.looping = false;
    s.duration = 0.5f;
    s.lifetime = 0.3f;
    const ParticleSystemId system = sim.createSystem(s);
    sim.play(system);
    for (int i = 0; i < 25; ++i) sim.step(kStep, world);  // 0.5 s
    // Emission time has run out, but living particles keep a non-looping system playing. The next
    // 16 steps last 0.32 s, just over the 0.3 s lifetime.
    EXPECT_TRUE(sim.isPlaying(system));
    EXPECT_FALSE(sim.particles(system).empty());
    for (int i = 0; i < 16; ++i) sim.step(kStep, world);  // the last ones die
    EXPECT_TRUE(sim.particles(system).empty());
    EXPECT_FALSE(sim.isPlaying(system));
}

TEST(ParticleSimulationTest, ALoopingSystemBurstsEveryCycleAndStopsOnlyWhenTold) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s;
    s.emissionRate = 0.0f;
    s.burstCount = 3;
    s.duration = 0.2f;
    s.lifetime = 10.0f;
    s.playOnCreate = true;
    const ParticleSystemId system = sim.createSystem(s);
    for (int i = 0; i < 50; ++i) sim.step(kStep, world);  // 1 s: five cycles
    EXPECT_EQ(sim.particles(system).size(), 15u);
    EXPECT_TRUE(sim.isPlaying(system));
    sim.stop(system);
    EXPECT_FALSE(sim.isPlaying(system));
    // Cycles last 10 steps, so step 51 would open a sixth one and add 3 particles if stop() had
    // not ended emission.
    sim.step(kStep, world);
    EXPECT_EQ(sim.particles(system).size(), 15u);  // stopping ends emission, not the particles
    sim.stop(system, true);
    EXPECT_TRUE(sim.particles(system).empty());
}

TEST(ParticleSimulationTest, DirectionsStayInsideTheSpreadConeAroundTheEmitterForward) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s;
    s.emissionRate = 0.0f;
    s.burstCount = 200;
    s.spreadAngle = 30.0f;
    s.startSpeed = 2.0f;
    s.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));  // forward is +X
    s.playOnCreate = true;
    const ParticleSystemId system = sim.createSystem(s);
    sim.step(kStep, world);
    float widest = 0.0f;
    for (const Particle& p : sim.particles(system)) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // Forward is +X, so the x component of the unit direction is the cosine of the angle to
        // the cone's axis.
        widest = std::max(widest, glm::degrees(std::acos(glm::normalize(p.velocity).x)));
    }
    EXPECT_LE(widest, 30.0f + 1e-2f);
    // Guards against directions bunched around the axis, which would pass the upper limit too.
    EXPECT_GT(widest, 20.0f);
}

TEST(ParticleSimulationTest, GravityModifierScalesTheWorldsGravity) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s = oneShot();
    s.startSpeed = 0.0f;
    s.gravityModifier = 0.5f;
    const ParticleSystemId system = sim.createSystem(s);
    sim.play(system);
    for (int i = 0; i < 50; ++i) sim.step(kStep, world);
    // One second at half gravity gives -4.905. Start speed is zero, so gravity is the only source
    // of velocity.
    EXPECT_NEAR(sim.particles(system)[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST(ParticleSimulationTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    PhysicsWorld world;
    ParticleSimulation sim;
    ParticleSystemSettings s;
    s.emissionRate = 0.0f;
    s.burstCount = 20;
    s.playOnCreate = true;
    s.seed = 9;
    const ParticleSystemId a = sim.createSystem(s);
    const ParticleSystemId b = sim.createSystem(s);
    s.seed = 10;
    const ParticleSystemId c = sim.createSystem(s);
    sim.step(kStep, world);
    ASSERT_EQ(sim.particles(a).size(), 20u);
    // Exact equality is intended: systems a and b live in one simulation, so neither may disturb
    // the other's random sequence.
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(sim.particles(a)[i].velocity, sim.particles(b)[i].velocity);
    }
    EXPECT_NE(sim.particles(a)[0].velocity, sim.particles(c)[0].velocity);
}

TEST(ParticleSimulationTest, HandlesReadAsInvalidOnceDestroyed) {
    ParticleSimulation sim;
    const ParticleSystemId first = sim.createSystem(ParticleSystemSettings{});
    sim.destroySystem(first);
    EXPECT_FALSE(sim.isValid(first));
    const ParticleSystemId second = sim.createSystem(ParticleSystemSettings{});
    // The slot is reused, so the index alone cannot tell the two handles apart; the old one must
    // still read as invalid.
    EXPECT_EQ(second.index, first.index);
    EXPECT_TRUE(sim.isValid(second));
    EXPECT_FALSE(sim.isValid(first));
}

}  // namespace
}  // namespace mc
