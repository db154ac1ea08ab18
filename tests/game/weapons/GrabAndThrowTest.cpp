// Grab and throw: the reach that shows the grab button, the first grab of a run held 0.15 s and
// every later one thrown at once, the grab signal that waits for something in reach, the throw's
// sound, and the removal 5 s after the grab.
#include <gtest/gtest.h>

#include "game/weapons/WeaponsFixture.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/physics/CharacterMover.h"

namespace mc::test {
namespace {

using game::GrableScript;

class GrabAndThrowTest : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        Object& p = staged("Robot", Vec3(0.0f));
        p.setTag("Player");
        p.add<CharacterMover>();
        anim = &p.add<ClipPlayer>();
        anim->model = "robot";
        hold = &make("HoldPoint", Vec3(0.0f, 1.5f, 1.2f), &p);
        p.setActive(true);
        robot = &p;
        button = &make("GrabButton");
        button->setActive(false);
    }
    /// A grabbable crate at `p` whose reach is a sphere of radius 1.5.
    GrableScript& crate(const std::string& name, Vec3 p) {
        Object& c = staged(name, p);
        c.add<RigidBody>().useGravity = false;
        c.add<BoxCollider>().size = Vec3(0.6f);
        auto& reach = c.add<SphereCollider>();
        reach.isTrigger = true;
        reach.radius = 1.5f;
        c.add<AudioSource>();
        auto& g = c.add<GrableScript>();
        g.playerCam = hold;
        g.throwForce = 500.0f;
        g.robotanim = anim;
        g.ButtonofGrab = button;
        g.soundToPlay = {"throw"};
        c.setActive(true);
        return g;
    }
    bool carried(const GrableScript& g) const { return g.object().parent() == hold; }
    Object* robot = nullptr;
    Object* hold = nullptr;
    Object* button = nullptr;
    ClipPlayer* anim = nullptr;
};

TEST_F(GrabAndThrowTest, TheReachShowsAndHidesTheGrabButton) {
    GrableScript& g = crate("Crate", Vec3(1.5f, 1.0f, 0.0f));
    frames(2);
    EXPECT_TRUE(button->activeSelf());
    robot->setPosition(Vec3(-10.0f, 0.0f, 0.0f));
    frames(2);
    EXPECT_FALSE(button->activeSelf());
    GrableScript::GRABB = true;  // out of reach: the signal takes nothing
    frames(2);
    EXPECT_FALSE(carried(g));
    EXPECT_TRUE(GrableScript::GRABB);
}

TEST_F(GrabAndThrowTest, TheFirstGrabOfARunHoldsAFifteenthAndLaterGrabsThrowAtOnce) {
    GrableScript& first = crate("First", Vec3(1.5f, 1.0f, 0.0f));
    frames(2);
    GrableScript::GRABB = true;
    frames(1);
    ASSERT_TRUE(carried(first));
    EXPECT_TRUE(part<RigidBody>(first.object()).isKinematic);
    EXPECT_LT(glm::distance(first.object().position(), hold->position()), 1e-4f);
    EXPECT_TRUE(anim->isPlaying("grabthrow"));
    gameSeconds(0.1);
    EXPECT_TRUE(carried(first));
    gameSeconds(0.07);
    EXPECT_FALSE(carried(first));
    EXPECT_FALSE(GrableScript::GRABB);
    EXPECT_TRUE(GrableScript::THORRROWW);
    EXPECT_TRUE(first.object().get<AudioSource>()->isPlaying());
    frames(2);
    EXPECT_GT(part<RigidBody>(first.object()).velocity().z, 5.0f);  // off along the hold point's forward axis

    GrableScript& later = crate("Later", Vec3(-1.5f, 1.0f, 0.0f));
    frames(2);
    GrableScript::GRABB = true;
    frames(1);  // grabbed and thrown in the same frame
    EXPECT_FALSE(carried(later));
    EXPECT_EQ(later.object().parent(), nullptr);
    EXPECT_FALSE(GrableScript::GRABB);
    EXPECT_FALSE(part<RigidBody>(later.object()).isKinematic);
}

TEST_F(GrabAndThrowTest, ARaisedSignalWaitsForTheNextObjectInReach) {
    GrableScript::GRABB = true;
    frames(5);
    EXPECT_TRUE(GrableScript::GRABB);
    GrableScript& g = crate("Crate", Vec3(1.5f, 1.0f, 0.0f));
    frames(3);
    EXPECT_TRUE(carried(g));
}

TEST_F(GrabAndThrowTest, AGrabbedObjectIsRemovedFiveSecondsAfterTheGrabThrownOrNot) {
    GrableScript& g = crate("Crate", Vec3(1.5f, 1.0f, 0.0f));
    frames(2, kQuarter);
    GrableScript::GRABB = true;
    frames(1, kQuarter);
    const Ref<Object> crateRef(&g.object());
    ASSERT_TRUE(carried(g));
    gameSeconds(4.75, kQuarter);
    EXPECT_TRUE(crateRef);
    frames(1, kQuarter);
    EXPECT_FALSE(crateRef);
}

TEST_F(GrabAndThrowTest, AThrowWhileAThrowSoundPlaysIsSilent) {
    GrableScript::THORRROWW = true;  // not the first grab of the run
    GrableScript& g = crate("Crate", Vec3(1.5f, 1.0f, 0.0f));
    frames(2);
    AudioSource& source = *g.object().get<AudioSource>();
    source.clip = "hit";
    source.play();
    GrableScript::GRABB = true;
    frames(1);
    EXPECT_EQ(source.clip, "hit");
}

}  // namespace
}  // namespace mc::test
