// The burning enemy: the burn of 15 points a second in fixed steps for 3 s from its first step,
// the floating number, and the count and removal 5 s after death.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/BotNormalShooting.h"
#include "game/actors/EnmyLife.h"
#include "game/actors/HealthFixture.h"
#include "platform/draw/TextMesh.h"

namespace mc::test {
namespace {

using game::EnmyLife;

// Follows one enemy from a fire contact through the burn to its death and removal. The fixture
// builds the body inactive, points EnmyLife at the animator, the robot object and a child text,
// then activates it and runs a frame, so the start has happened before a test acts. Contacts start
// the burn, the burn lowers healthh, and healthh drives both the number and the death. The static
// Counter is still readable once the enemy is gone.
class EnmyLifeTest : public HealthFixture {
protected:
    /// An enemy robot at the origin with `points` of health: body, animator, shooter and number.
    EnmyLife& enemy(float points) {
        Object& body = enemyBody("EnemyRobot");
        body.add<Animator>();
        body.add<game::BotNormalShooting>();
        auto& life = body.add<EnmyLife>();
        life.healthh = points;
        life.Enemy = body.get<Animator>();
        life.EnemyRobot = &body;
        life.Enmyhelth = &make("Number", Vec3(0.0f, 2.5f, 0.0f), &body).add<TextMesh>();
        body.setActive(true);
        frames(1);
        return life;
    }
    std::string number(EnmyLife& life) { return need(life.Enmyhelth).text; }
};

TEST_F(EnmyLifeTest, StartResetsTheCountAndTheNumberShowsWholePoints) {
    EnmyLife::Counter = 3;
    struct Case {
        float points;
        const char* shown;
    };
    // The number is rounded to the nearest whole point, not cut off: 45.5 shows 46, while 45.49
    // shows 45 and 0.4 shows 0.
    for (const Case c : {Case{100.0f, "100"}, Case{45.5f, "46"}, Case{45.49f, "45"}, Case{0.4f, "0"}}) {
        startWorld();
        EnmyLife& life = enemy(c.points);
        EXPECT_EQ(EnmyLife::Counter, 0);
        EXPECT_EQ(number(life), c.shown) << c.points;
    }
}

TEST_F(EnmyLifeTest, OneFireBurnsFortyFivePointsOverThreeSecondsAndLeavesTheHitterAlone) {
    EnmyLife& life = enemy(100.0f);
    const Ref<Object> s = hit(life.object(), "Fire", kFrame);
    frames(1);
    EXPECT_TRUE(need(s).activeSelf());
    EXPECT_LT(life.healthh, 100.0f);
    gameSeconds(4.0);
    // 3 s at 15 points a second take 45, leaving 55. The extra second of waiting shows that the
    // burn ends by itself, even though the shot has not been removed by its hit.
    EXPECT_NEAR(life.healthh, 55.0f, 0.7f);
    EXPECT_EQ(number(life), std::to_string(static_cast<int>(std::lround(life.healthh))));
}

TEST_F(EnmyLifeTest, TwoFireContactsTwoSecondsApartMakeOneThreeSecondBurn) {
    EnmyLife& life = enemy(100.0f);
    const Ref<Object> first = hit(life.object(), "Fire", kFrame);
    gameSeconds(2.0);
    // A fire shot survives its hit, so the first is switched off to leave the second contact to
    // the new shot alone.
    need(first).setActive(false);
    hit(life.object(), "Fire", kFrame);
    gameSeconds(4.0);
    EXPECT_NEAR(life.healthh, 55.0f, 0.7f) << "a 5 s burn would leave 25";
    // A fire after the burn has ended starts a new one.
    frames(1);
    hit(life.object(), "Fire", kFrame);
    gameSeconds(4.0);
    // The second burn takes another 45 from about 55. Its tolerance is twice the 0.7 of a single
    // burn because the deviations of both can add up.
    EXPECT_NEAR(life.healthh, 10.0f, 1.4f);
}

TEST_F(EnmyLifeTest, OtherTagsDoNotBurn) {
    EnmyLife& life = enemy(100.0f);
    for (const char* tag : {"fire", "Cool", "Bullet", "playerpunch"}) hit(life.object(), tag);
    // Long enough for a burn to show: it would have cost 30 points by now.
    gameSeconds(2.0);
    EXPECT_EQ(life.healthh, 100.0f);
}

TEST_F(EnmyLifeTest, AtZeroOrBelowTheBurnStopsTheShooterStopsAndFiveSecondsLaterItCountsOnceAndGoes) {
    EnmyLife& life = enemy(1.0f);
    const Ref<Object> self(&life.object());
    hit(life.object(), "Fire", kFrame);
    // One point lasts about 0.07 s at 15 a second. The limit of 60 frames makes a burn that never
    // starts fail at the assertion below instead of looping forever.
    for (int i = 0; i < 60 && life.healthh > 0.0f; ++i) frames(1);
    ASSERT_LE(life.healthh, 0.0f);
    const float atDeath = life.healthh;
    frames(5);
    EXPECT_EQ(life.healthh, atDeath) << "the burn stopped in the frame of death";
    EXPECT_EQ(number(life), "0");
    Animator& animator = part<Animator>(life.object());
    EXPECT_TRUE(animator.getBool("death"));
    EXPECT_FALSE(animator.getBool("idle"));
    EXPECT_FALSE(part<game::BotNormalShooting>(life.object()).enabled());
    // Together with the five frames above this stays short of 5 s after death; the next 0.3 s goes
    // past it.
    gameSeconds(4.8);
    EXPECT_EQ(EnmyLife::Counter, 0);
    EXPECT_TRUE(self);
    gameSeconds(0.3);
    EXPECT_EQ(EnmyLife::Counter, 1);
    EXPECT_FALSE(self);
    gameSeconds(6.0);
    EXPECT_EQ(EnmyLife::Counter, 1);
}

TEST_F(EnmyLifeTest, HealthThatStartsBelowZeroDiesToo) {
    EnmyLife& life = enemy(-5.0f);
    // No shot is fired, so the death must follow from the health value itself and not from a
    // contact.
    frames(1);
    EXPECT_TRUE(part<Animator>(life.object()).getBool("death"));
    EXPECT_EQ(number(life), "-5");
}

}  // namespace
}  // namespace mc::test
