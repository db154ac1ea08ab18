// The missile's impact, the shell blast with its mask and the "Cool" rule, the lasting blast, and
// the timed removal.
#include <gtest/gtest.h>

#include "game/weapons/Destroyy.h"
#include "game/weapons/MisselScript.h"
#include "game/weapons/ParticlDetec.h"
#include "game/weapons/ShellExplosion.h"
#include "game/weapons/WeaponsFixture.h"
#include "platform/audio/Audio.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/physics/ParticleSystem.h"

namespace mc::test {
namespace {

// Runs the impact and removal scripts in small scenes and checks which objects are left, switched
// off or moving afterwards. The helpers put components and fields in place before switching the
// object on, so a script wakes to a finished object. The tests then step the physics by frames,
// and look up whatever may be gone by name or through a Ref, since a removed object can no longer
// be reached by reference.
class BlastsTest : public WeaponsFixture {
protected:
    /// A missile at `p` flying along +Z at 10 units a second, with its trail and explosion.
    Object& missile(Vec3 p) {
        Object& m = staged("Missile", p);
        m.add<MeshRenderer>();
        auto& body = m.add<RigidBody>();
        body.useGravity = false;
        m.add<SphereCollider>().radius = 0.2f;
        auto& script = m.add<game::MisselScript>();
        script.speed = 10.0f;
        script.missleparticle = &make("Trail", p, &m);
        Object& boom = make("Explosion", p, &m);
        boom.setActive(false);
        script.explosion = &boom;
        m.setActive(true);
        return m;
    }
    /// A live shell at `p` with a blast of `radius` and force 100 on the layers of `mask`.
    game::ShellExplosion& shellAt(Vec3 p, int mask = -1) {
        Object& s = staged("Shell", p, &container());
        s.setTag("Fire");
        s.add<RigidBody>().useGravity = false;
        auto& sphere = s.add<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.1f;
        auto& blast = s.add<game::ShellExplosion>();
        blast.m_TankMask = mask;
        blast.m_ExplosionRadius = 4.0f;
        blast.m_ExplosionForce = 100.0f;
        Object& fx = staged("Explosion", p, &s);
        auto& ps = fx.add<ParticleSystem>();
        ps.duration = 0.5f;
        ps.looping = false;
        blast.m_ExplosionParticles = &ps;
        blast.m_ShootingAudio = &make("CoolSound").add<AudioSource>();
        s.setActive(true);
        return blast;
    }
};

TEST_F(BlastsTest, AMissileOnAnEnemyStopsAndLosesItsTrailWithoutExploding) {
    // The near face is at z = 3 - 1 = 2, so a missile of radius 0.2 stops with its centre near
    // 1.8; unhindered it would reach 10 in the second.
    block("Enemy", Vec3(0.0f, 0.0f, 3.0f), Vec3(2.0f), "enemy");
    Object& m = missile(Vec3(0.0f));
    gameSeconds(1.0);
    const Vec3 stopped = m.position();
    EXPECT_LT(stopped.z, 2.5f);
    EXPECT_FALSE(at("Missile/Trail").activeSelf());
    EXPECT_FALSE(at("Missile/Explosion").activeSelf());
    EXPECT_TRUE(m.get<MeshRenderer>()->enabled());
    // Longer than the 3.3 s after which an exploded missile is switched off, so this also shows
    // that no such timer began.
    gameSeconds(4.0);
    EXPECT_TRUE(m.activeSelf());
    EXPECT_NEAR(glm::distance(m.position(), stopped), 0.0f, 1e-3f);
}

TEST_F(BlastsTest, AMissileOnTheGroundExplodesVanishesAndIsOffThreePointThreeSecondsLater) {
    block("Ground", Vec3(0.0f, -0.5f, 5.0f), Vec3(20.0f, 1.0f, 20.0f));
    Object& m = missile(Vec3(0.0f, 2.0f, 0.0f));
    m.setEulerAngles(Vec3(45.0f, 0.0f, 0.0f));  // nose down
    double hit = -1.0;
    // The ground's top is at y = 0, so the missile drops about 1.8 units on a 45 degree path: 2.5
    // units, or a quarter of a second. The 120 frames only bound the wait.
    for (int i = 0; i < 120 && hit < 0.0; ++i) {
        frames(1);
        if (at("Missile/Explosion").activeSelf()) hit = world().clock().time();
    }
    ASSERT_GT(hit, 0.0);
    EXPECT_FALSE(at("Missile/Trail").activeSelf());
    EXPECT_FALSE(m.get<MeshRenderer>()->enabled());
    // 3.2 s and then 0.15 s more put the two checks on either side of the 3.3 s delay.
    gameSeconds(3.2);
    EXPECT_TRUE(m.activeSelf());
    EXPECT_TRUE(at("Missile/Explosion").activeSelf());
    gameSeconds(0.15);
    EXPECT_FALSE(m.activeSelf());
    EXPECT_FALSE(at("Missile/Explosion").activeSelf());
}

TEST_F(BlastsTest, AShellTouchingAnyTriggerIsRemovedInThatStepAndItsBlastOutlivesIt) {
    Object& zone = make("Zone", Vec3(0.0f, 0.0f, 2.0f));
    zone.setActive(false);
    auto& trigger = zone.add<BoxCollider>();
    trigger.isTrigger = true;
    zone.setActive(true);
    game::ShellExplosion& blast = shellAt(Vec3(0.0f));
    frames(1);
    part<RigidBody>(blast.object()).setVelocity(Vec3(0.0f, 0.0f, 20.0f));
    // The Ref turns false once the shell is removed, which ends the loop; blast must not be used
    // after that.
    const Ref<Object> shell(&blast.object());
    int frame = 0;
    while (shell && frame < 30) {
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(shell) << "the shell is still there";
    EXPECT_LE(frame, 6);  // 1.5 units at 20 a second: within five frames
    // The blast stays for its particles' duration, then goes too.
    Object* fx = find("Explosion");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeInHierarchy());
    gameSeconds(0.6);
    EXPECT_EQ(find("Explosion"), nullptr);
}

TEST_F(BlastsTest, AShellRemovesACoolObjectWithASoundAndPushesOnlyBodiesOfItsMask) {
    block("Cool", Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f), "Cool");
    Object& near = freeBox("Near", Vec3(2.0f, 0.0f, 1.0f), 0);
    // A mirror image of Near at the same distance from the shell, so only its layer, the one bit
    // cleared in the mask, can explain why it stays still.
    Object& masked = freeBox("Masked", Vec3(-2.0f, 0.0f, 1.0f), 5);
    Object& far = freeBox("Far", Vec3(8.0f, 0.0f, 1.0f), 0);
    game::ShellExplosion& blast = shellAt(Vec3(0.0f, 0.0f, 0.4f), ~(1 << 5));
    // Taken before the first frame, as the shell and its script are gone when the sound is
    // checked.
    AudioSource& sound = need(blast.m_ShootingAudio);
    frames(2);
    EXPECT_EQ(find("Cool"), nullptr);
    EXPECT_EQ(find("BulletsPrefabs/Shell"), nullptr);
    EXPECT_TRUE(sound.isPlaying());
    frames(5);
    EXPECT_GT(part<RigidBody>(near).velocity().x, 0.1f);
    EXPECT_EQ(part<RigidBody>(masked).velocity(), Vec3(0.0f));
    EXPECT_EQ(part<RigidBody>(far).velocity(), Vec3(0.0f));
}

TEST_F(BlastsTest, ALastingBlastPushesNearbyBodiesEveryFrameWhileActive) {
    Object& box = freeBox("Box", Vec3(2.0f, 0.0f, 0.0f));
    Object& fx = staged("Blast");
    fx.add<game::ParticlDetec>().power = 5.0f;
    fx.setActive(true);
    frames(10);
    const float pushed = part<RigidBody>(box).velocity().x;
    EXPECT_GT(pushed, 0.0f);
    EXPECT_GT(part<RigidBody>(box).velocity().y, 0.0f);  // lifted: the push comes from below
    fx.setActive(false);
    frames(10);
    // With the blast off the box coasts, so its speed stays where the last push left it.
    EXPECT_NEAR(part<RigidBody>(box).velocity().x, pushed, 0.05f);
}

TEST_F(BlastsTest, DestroyyGoesAfterItsTimerOrPointThreeSecondsAfterACollision) {
    struct Case {
        bool collides;
        double gone;
    };
    // The wall's near face is at 1.75 - 0.5 = 1.25 and the sphere's radius is 0.25, so at 1 unit a
    // second it touches after 1 s; 0.3 s more gives 1.3.
    for (const Case c : {Case{false, 10.0}, Case{true, 1.3}}) {
        startWorld();
        if (c.collides) block("Wall", Vec3(0.0f, 0.0f, 1.75f));
        Object& o = staged("Timed", Vec3(0.0f));
        o.add<RigidBody>().useGravity = false;
        o.add<SphereCollider>().radius = 0.25f;
        o.add<game::Destroyy>().timer = 10.0f;
        o.setActive(true);
        const Ref<Object> timed(&o);
        frames(1, kQuarter);
        const double t0 = world().clock().time();
        if (c.collides) part<RigidBody>(o).setVelocity(Vec3(0.0f, 0.0f, 1.0f));  // touches the wall at 1 s
        while (timed && world().clock().time() - t0 < 12.0) frames(1, 0.05f);
        EXPECT_NEAR(world().clock().time() - t0, c.gone, 0.11) << (c.collides ? "collides" : "alone");
    }
}

}  // namespace
}  // namespace mc::test
