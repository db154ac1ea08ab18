// The enemy with a state machine: damage by tag in single precision, death at a read-back fill of
// exactly 0, and the one count 3 s after death.
#include <gtest/gtest.h>

#include "game/actors/BasicAI2.h"
#include "game/actors/HealthFixture.h"
#include "game/director/Genral.h"

namespace mc::test {
namespace {

using game::BasicAI2;

// Drives one enemy through its life in a small world built in code: the start, tagged hits, death,
// the delayed count and removal, and two sequences started by name. Tests get a started enemy from
// `enemy()`, strike it with `hit()` and read the result back from its bar with `fill()`. The dying
// flag and the kill counters are static, so they belong to no single enemy. After the removal the
// component is gone, so tests that run that far hold a `Ref` to the object and then read only
// statics and the world.
class BasicAI2Test : public HealthFixture {
protected:
    /// An enemy at the origin taking `perHit` per "Fire" hit, with its bar, cube and R2.
    BasicAI2& enemy(float perHit = 0.3f) {
        Object& body = enemyBody("Enemy");
        auto& ai = body.add<BasicAI2>();
        ai.Enemyhealth = perHit;
        // Half full, so that a full bar after the first frame proves the start set it.
        ai.EnemyHealth = &bar("Bar", 0.5f);  // the start fills it
        ai.cubee = &make("Cube");
        Object& r2 = make("R2");
        r2.setActive(false);
        ai.R2 = &r2;
        Object& panel = make("Gameover");
        panel.setActive(false);
        ai.Gameover = &panel;
        // Activated only once every reference is in place, because the start in the next frame
        // already uses the bar.
        body.setActive(true);
        frames(1, kQuarter);
        return ai;
    }
    float fill(BasicAI2& ai) { return need(ai.EnemyHealth).fillAmount(); }
};

TEST_F(BasicAI2Test, StartsFullAndClearsTheDyingFlag) {
    // Left true as if an earlier enemy had died, so the check below can't pass on a default value.
    BasicAI2::deathbool = true;
    BasicAI2& ai = enemy();
    EXPECT_EQ(fill(ai), 1.0f);
    EXPECT_FALSE(BasicAI2::deathbool);
}

TEST_F(BasicAI2Test, SinglePrecisionHitsEmptyTheBarToExactlyZeroAndTheEnemyDiesInThatFrame) {
    // 1 - 0.2 five times leaves 2.98e-8 in single precision: the sixth hit kills.
    struct Case {
        float perHit;
        int hitsToKill;
    };
    // At 0.3 a hit, three hits leave about 0.1 and the fourth would pass 0, yet the bar must read
    // exactly 0.
    for (const Case c : {Case{0.1f, 10}, Case{0.2f, 6}, Case{0.3f, 4}, Case{0.7f, 2}}) {
        SCOPED_TRACE(c.perHit);
        startWorld();
        BasicAI2& ai = enemy(c.perHit);
        const Ref<Object> self(&ai.object());
        // One hit short of the kill, so the checks below see the enemy still alive with something
        // left in the bar.
        for (int i = 1; i < c.hitsToKill; ++i) hit(ai.object(), "Fire");
        EXPECT_GT(fill(ai), 0.0f);
        EXPECT_EQ(ai.state, BasicAI2::State::PETROL);
        EXPECT_FALSE(BasicAI2::deathbool);
        hit(ai.object(), "Fire");
        EXPECT_EQ(fill(ai), 0.0f);
        EXPECT_EQ(ai.state, BasicAI2::State::NONE);
        EXPECT_TRUE(BasicAI2::deathbool);
        EXPECT_TRUE(part<ClipPlayer>(ai.object()).isPlaying("death"));
        EXPECT_EQ(ai.patrolspeed, 0.0f);
        EXPECT_EQ(ai.chasespeed, 0.0f);
        EXPECT_EQ(find("Cube"), nullptr);
        ASSERT_TRUE(self);
    }
}

TEST_F(BasicAI2Test, EachTagTakesItsShareDeactivatesTheHitterAndOthersDoNothing) {
    struct Case {
        const char* tag;
        float left;  // fill after one hit from full, with 0.3 a hit
        bool hitterGone;
    };
    // From a full bar "playerpunch" takes 0.8 where "Fire" takes the 0.3 set here; lowercase
    // "fire" does nothing, as tags match by case.
    for (const Case c : {Case{"Fire", 0.7f, true}, Case{"Cool", 0.0f, true}, Case{"playerpunch", 0.2f, true},
                         Case{"fire", 1.0f, false}, Case{"Bullet", 1.0f, false}, Case{"", 1.0f, false}}) {
        SCOPED_TRACE(c.tag);
        startWorld();
        BasicAI2& ai = enemy(0.3f);
        const Ref<Object> s = hit(ai.object(), c.tag);
        EXPECT_FLOAT_EQ(fill(ai), c.left);
        EXPECT_EQ(need(s).activeSelf(), !c.hitterGone);
    }
}

TEST_F(BasicAI2Test, AKillingHitStillDeactivatesTheHitter) {
    BasicAI2& ai = enemy(0.3f);
    ai.EnemyHealth->setFillAmount(0.1f);
    const Ref<Object> s = hit(ai.object(), "playerpunch");
    EXPECT_EQ(fill(ai), 0.0f);
    EXPECT_FALSE(need(s).activeSelf());
}

TEST_F(BasicAI2Test, CountsOnceThreeSecondsAfterDeathThoughTheDeathActionsRepeat) {
    BasicAI2& ai = enemy();
    const Ref<Object> self(&ai.object());
    hit(ai.object(), "Cool");
    // Taken between the two killing hits, so the 3 s are measured from the first.
    const double died = world().clock().time();
    // More killing hits while dying change nothing.
    hit(ai.object(), "Cool");
    while (world().clock().time() - died < 2.75) {
        frames(1, kQuarter);
        EXPECT_EQ(BasicAI2::counter, 0);
        EXPECT_TRUE(BasicAI2::deathbool);
    }
    frames(1, kQuarter);  // 3 s after death
    EXPECT_EQ(BasicAI2::counter, 1);
    EXPECT_EQ(game::Genral::Enemycounter, 1);
    EXPECT_FALSE(BasicAI2::deathbool);
    EXPECT_TRUE(at("R2").activeSelf());
    // The `Ref` turns empty once the enemy is destroyed; `ai` dangles from here on.
    EXPECT_FALSE(self);
    gameSeconds(5.0, kQuarter);
    EXPECT_EQ(BasicAI2::counter, 1);
    EXPECT_EQ(game::Genral::Enemycounter, 1);
}

TEST_F(BasicAI2Test, WithoutAnR2TheDeadEnemyIsStillCountedOnceAndRemoved) {
    BasicAI2& ai = enemy();
    ai.R2 = nullptr;
    const Ref<Object> self(&ai.object());
    hit(ai.object(), "Cool");
    // Twice the 3 s wait, leaving time for a second count to show up.
    gameSeconds(6.0, kQuarter);
    EXPECT_EQ(BasicAI2::counter, 1);
    EXPECT_FALSE(self);
}

TEST_F(BasicAI2Test, AStoppedClockHoldsTheRemoval) {
    BasicAI2& ai = enemy();
    const Ref<Object> self(&ai.object());
    hit(ai.object(), "Cool");
    world().clock().setTimeScale(0.0f);
    // Ten seconds' worth of frames, well past the 3 s wait, but game time stands still.
    frames(40, kQuarter);
    EXPECT_TRUE(self);
    EXPECT_EQ(BasicAI2::counter, 0);
    world().clock().setTimeScale(1.0f);
    gameSeconds(3.0, kQuarter);
    EXPECT_EQ(BasicAI2::counter, 1);
}

TEST_F(BasicAI2Test, TheStateMachinePlaysTheStateClipEveryFrameWhileAlive) {
    struct Case {
        BasicAI2::State state;
        const char* clip;
    };
    // PETROL and the bare value 7 play no clip, so the current clip stays empty.
    for (const Case c : {Case{BasicAI2::State::CHASE, "run"}, Case{BasicAI2::State::IDLE, "idle"},
                         Case{BasicAI2::State::PETROL, ""}, Case{static_cast<BasicAI2::State>(7), ""}}) {
        startWorld();
        BasicAI2& ai = enemy();
        ai.state = c.state;
        ai.alive = true;
        ai.startSequence("FSM");
        frames(2);
        ClipPlayer& clips = part<ClipPlayer>(ai.object());
        EXPECT_EQ(clips.current(), c.clip) << static_cast<int>(c.state);
        // Another behaviour stops the clip: the machine plays it again the next frame.
        clips.stopAll();
        frames(1);
        EXPECT_EQ(clips.current(), c.clip);
        ai.alive = false;
        // Lets the sequence see `alive` go false before the clip is stopped; a machine still
        // running would play it again in the frames after.
        frames(1);
        clips.stopAll();
        frames(2);
        EXPECT_EQ(clips.current(), "") << "ended with alive false";
    }
}

TEST_F(BasicAI2Test, FailShowsThePanelAfterThreeSecondsAndStopsTheGame) {
    BasicAI2& ai = enemy();
    ai.startSequence("Fail");
    // Stops one quarter-second frame short of the 3 s, so the next frame must show the panel.
    gameSeconds(2.75, kQuarter);
    EXPECT_FALSE(at("Gameover").activeSelf());
    frames(1, kQuarter);
    EXPECT_TRUE(at("Gameover").activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(world().audio().paused());
}

}  // namespace
}  // namespace mc::test
