// Civilians: the walker's beat, its 179.9° turns and their drift, the hostile turn on the
// player's fire, the tenth shot, cars and particles, and the removal 2.7 s after dying that a
// stopped clock holds.
#include <gtest/gtest.h>

#include "game/actors/ActorsFixture.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/People.h"
#include "game/actors/People2.h"
#include "game/frontend/LookAtt.h"

namespace mc::test {
namespace {

class CiviliansTest : public ActorsFixture {
protected:
    /// A civilian facing its parent's +x axis, as the scenes place them.
    Object& civilian(float speed = 1.0f) {
        Object& parent = make("Crowd", Vec3(5.0f, 0.0f, 5.0f));
        Object& o = staged("Civilian", Vec3(5.0f, 0.0f, 5.0f), &parent);
        o.setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        clipPlayer(o);
        o.add<RigidBody>().useGravity = false;
        o.add<BoxCollider>().isTrigger = true;
        o.add<game::People>().speed = speed;
        o.add<game::People2>();
        auto& look = o.add<game::LookAtt>();
        look.target = formBodies(Vec3(0.0f), Vec3(0.0f), Vec3(0.0f));
        look.setEnabled(false);
        auto& gun = o.add<game::NewShoot1>();
        gun.target = look.target;
        gun.setEnabled(false);
        o.setActive(true);
        frames(1);
        return o;
    }
    static game::People2& reaction(Object& o) { return *o.get<game::People2>(); }
    static const std::string& clip(Object& o) { return o.get<ClipPlayer>()->current(); }
    void shoot(Object& o, int times) {
        for (int i = 0; i < times; ++i) reaction(o).onTriggerBegin(toucher(std::string(game::tags::Fire)));
    }
    static bool walking(Object& o) { return o.get<game::People>()->enabled(); }
    static bool facing(Object& o) { return o.get<game::LookAtt>()->enabled(); }
    static bool armed(Object& o) { return o.get<game::NewShoot1>()->enabled(); }
    static bool dying(Object& o) { return o.get<RigidBody>()->isKinematic; }
};

TEST_F(CiviliansTest, AWalkerWithoutSpeedNeverTurns) {
    Object& c = civilian(0.0f);
    const Quat start = c.rotation();
    gameSeconds(10.0);
    EXPECT_LT(degreesBetween(c.rotation(), start), 1e-3f);
}

TEST_F(CiviliansTest, TheWalkerTurnsAtTheFarEndFirstAndDriftsAFifthOfADegreeEachOutAndBack) {
    Object& c = civilian(1.0f);
    const Quat start = c.rotation();
    // Past the far end (4.89 units at 1 unit a second) it has turned once, by 179.9°.
    gameSeconds(4.85, kFrame);
    EXPECT_LT(degreesBetween(c.rotation(), start), 1e-3f);
    gameSeconds(0.1);
    EXPECT_NEAR(degreesBetween(c.rotation(), start), 179.9f, 0.01f);
    // Back at the near end the second turn: 359.8° in all, 0.2° short of the start heading.
    float nearest = c.localPosition().x;
    for (int i = 0; i < 291; ++i) {
        frames(1);
        nearest = std::min(nearest, c.localPosition().x);
    }
    EXPECT_NEAR(degreesBetween(c.rotation(), start), 0.2f, 0.01f);
    EXPECT_GT(nearest, 0.1f - 1.0f / 60.0f);  // turned within one frame's walk of the near end
}

TEST_F(CiviliansTest, NineShotsLeaveItHostileAndTheTenthKillsItAtTheNextFrame) {
    Object& c = civilian();
    shoot(c, 1);
    EXPECT_TRUE(facing(c));
    EXPECT_FALSE(walking(c));
    EXPECT_TRUE(armed(c));
    EXPECT_EQ(clip(c), game::clips::shoott);
    shoot(c, 8);
    frames(1);
    EXPECT_EQ(reaction(c).shots(), 9);
    EXPECT_FALSE(dying(c));

    shoot(c, 1);
    EXPECT_FALSE(dying(c));  // the count is read by the frame
    frames(1);
    EXPECT_TRUE(dying(c));
    EXPECT_EQ(clip(c), game::clips::die);
    EXPECT_FALSE(facing(c));
    EXPECT_FALSE(armed(c));
    EXPECT_FALSE(walking(c));
    // A shot at a dying civilian is counted and changes nothing else.
    shoot(c, 1);
    EXPECT_EQ(reaction(c).shots(), 11);
    EXPECT_FALSE(facing(c));
    EXPECT_EQ(clip(c), game::clips::die);
}

TEST_F(CiviliansTest, ACarOrAParticleKillsAtOnceWhateverTheCountAndTheSecondDoesNothing) {
    struct Case {
        bool byCar;
        int shotsBefore;
    };
    for (const Case k : {Case{true, 0}, Case{true, 5}, Case{false, 0}, Case{false, 9}}) {
        Object& c = civilian();
        shoot(c, k.shotsBefore);
        if (k.byCar)
            reaction(c).onTriggerBegin(toucher(std::string(game::tags::car)));
        else
            reaction(c).onParticleHit(make("Particles"));
        EXPECT_TRUE(dying(c));
        EXPECT_EQ(clip(c), game::clips::die);
        reaction(c).onTriggerBegin(toucher("Car"));  // another tag: nothing
        gameSeconds(2.6);
        EXPECT_FALSE(c.destroyPending());
        reaction(c).onTriggerBegin(toucher(std::string(game::tags::car)));  // no second removal wait
        gameSeconds(0.15);
        EXPECT_EQ(find("Crowd/Civilian"), nullptr) << (k.byCar ? "car" : "particle") << " after " << k.shotsBefore;
        for (Object* r : world().roots())
            if (r->name() == "Crowd") world().destroy(*r);
        frames(1);
    }
}

TEST_F(CiviliansTest, TheTenthShotsRemovalWaitsTwoPointSevenSecondsOfGameClockAndAStoppedClockHoldsIt) {
    Object& c = civilian();
    shoot(c, 10);
    frames(1);
    world().clock().setTimeScale(0.0f);
    frames(600);
    EXPECT_NE(find("Crowd/Civilian"), nullptr);
    EXPECT_EQ(reaction(c).shots(), 10);
    world().clock().setTimeScale(1.0f);
    gameSeconds(2.6);
    EXPECT_NE(find("Crowd/Civilian"), nullptr);
    gameSeconds(0.15);
    EXPECT_EQ(find("Crowd/Civilian"), nullptr);
}

}  // namespace
}  // namespace mc::test
