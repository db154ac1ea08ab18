// How a chase ends: the chased car's life bar emptied by fire and punches, the hideout that fails
// the level, the garage that turns the chase into a fight; and the fight levels' instruction panel.
#include <gtest/gtest.h>

#include "game/actors/ChaseFixture.h"

namespace mc::test {
namespace {

using ChaseOutcomesTest = ChaseFixture;

// A level counts as done only when its panel is shown and both controllers are off. The clock is
// not read here, so each caller that cares about it checks the time scale separately.
bool completed(const ChaseFixture::Life& l) {
    return l.completed->activeSelf() && !l.carController->activeSelf() && !l.robotController->activeSelf();
}

// A full bar is 1.0. Fire takes 0.05, so 19 shots leave about 0.05 and the 20th empties it. A
// punch takes 0.02, and 50 of them make 1.0 on paper, but the test expects a sliver to survive the
// rounding of repeated float subtraction, so the 51st is needed.
TEST_F(ChaseOutcomesTest, TwentyShotsOrFiftyOnePunchesEmptyAFullBar) {
    struct Case {
        const char* tag;
        int toEmpty;
        float damage;
    };
    for (Case c : {Case{"Fire", 20, 0.05f}, Case{"enemypunch", 51, 0.02f}}) {
        atIndex(4);
        Life l = life();
        frames(1);
        // Counting from 1 gives `toEmpty - 1` contacts, which leaves exactly one for the deciding
        // hit below. Each gets its own frame, so an early completion would show.
        for (int i = 1; i < c.toEmpty; ++i) {
            l.life->onTriggerBegin(contact(c.tag));
            frames(1);
        }
        EXPECT_GT(l.bar->fillAmount(), 0.0f) << c.tag << ": one short of empty";
        // What is left must be no more than one hit, with 0.001 allowed for rounding: below 0.051
        // for fire and 0.021 for punches.
        EXPECT_LT(l.bar->fillAmount(), c.damage + 1e-3f) << c.tag;
        EXPECT_FALSE(l.completed->activeSelf()) << c.tag;
        EXPECT_EQ(world().clock().timeScale(), 1.0f) << c.tag;
        // The last hit must leave exactly 0, not a negative fill. The bar is read straight after
        // the contact, the panel and the clock after a frame has run.
        l.life->onTriggerBegin(contact(c.tag));
        EXPECT_EQ(l.bar->fillAmount(), 0.0f) << c.tag;
        frames(1);
        EXPECT_TRUE(completed(l)) << c.tag;
        EXPECT_EQ(world().clock().timeScale(), 0.0f) << c.tag;
    }
}

TEST_F(ChaseOutcomesTest, OtherTagsLeaveTheBarAndAnEmptyBarStaysEmptyAndKeepsTheLevelDone) {
    atIndex(7);
    Life l = life();
    frames(1);
    // Tags are compared with their case, so "fire" does no damage although "Fire" does, and
    // neither does an empty tag.
    for (const char* tag : {"Player", "fire", "Robber", "ChaseCar", ""}) l.life->onTriggerBegin(contact(tag));
    EXPECT_EQ(l.bar->fillAmount(), 1.0f);
    // Emptying the bar by hand, with no hit at all, also ends the level: completion follows from
    // the fill, not from a count of contacts.
    l.bar->setFillAmount(0.0f);
    frames(1);
    ASSERT_TRUE(completed(l));
    l.life->onTriggerBegin(contact("Fire"));
    EXPECT_EQ(l.bar->fillAmount(), 0.0f);
    // Whatever restarts the clock or the controllers, the next frame undoes it; nothing is stored.
    world().clock().setTimeScale(1.0f);
    l.carController->setActive(true);
    frames(1);
    EXPECT_TRUE(completed(l));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(traced("store_written").empty());
}

/// What the hideout changes when the chased car reaches it.
struct Hideout {
    // The two controllers are the same objects that `Life` holds, so winning and failing switch
    // the same pair and the test can tell which ending came first.
    Object *fail, *minimap, *carController, *robotController;
};

// Both endings stop the clock, so the first one reached decides. The first pass lets the car
// arrive, the second empties the bar on the way and expects the fail panel to stay hidden.
TEST_F(ChaseOutcomesTest, TheCarThatReachesTheHideoutFailsTheLevelUnlessItsBarIsEmptyFirst) {
    for (bool emptiedOnTheWay : {false, true}) {
        atIndex(8);
        Life l = life();
        // The car glides at 5 units per game-clock second towards the trigger 20 units ahead.
        Hideout h{};
        h.fail = &make("Fail", false);
        h.minimap = &make("Minimap");
        h.carController = l.carController;
        h.robotController = l.robotController;
        // Built inactive and switched on once the trigger and all four references are set, so
        // nothing on it runs half wired.
        Object& hideout = make("Hideout", false);
        hideout.setPosition({0.0f, 0.0f, 20.0f});
        auto& box = hideout.add<BoxCollider>();
        box.isTrigger = true;
        box.size = {10.0f, 4.0f, 2.0f};
        auto& over = hideout.add<game::Gameover>();
        over.Fail = h.fail;
        over.Minimap = h.minimap;
        over.RccConstroller = h.carController;
        over.RobotController = h.robotController;
        hideout.setActive(true);

        Object& car = make("Car", false);
        car.setTag("ChaseCar");
        auto& body = car.add<RigidBody>();
        // Without gravity the car keeps its height and stays in line with the trigger.
        body.useGravity = false;
        car.add<BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        car.setActive(true);
        frames(1);
        body.setVelocity({0.0f, 0.0f, 5.0f});

        // One second brings the car to about z = 5, well short of the hideout at 20.
        gameSeconds(1.0);
        if (emptiedOnTheWay) {
            // All 20 shots land between two frames and each still counts. The frame after them is
            // what completes the level and stops the clock.
            for (int i = 0; i < 20; ++i) l.life->onTriggerBegin(contact("Fire"));
            frames(1);
            ASSERT_TRUE(completed(l));
        }
        // 20 units at 5 a second take 4 s, and one has passed. 600 frames at 60 a second are 10 s,
        // ample for the car to arrive unless the clock stands still.
        frames(600);
        EXPECT_EQ(h.fail->activeSelf(), !emptiedOnTheWay) << (emptiedOnTheWay ? "emptied" : "untouched");
        if (emptiedOnTheWay) {
            EXPECT_LT(car.position().z, 10.0f) << "the stopped clock holds the car where it was";
            EXPECT_TRUE(h.minimap->activeSelf());
        } else {
            EXPECT_FALSE(h.minimap->activeSelf());
            EXPECT_FALSE(h.carController->activeSelf());
            EXPECT_FALSE(h.robotController->activeSelf());
            EXPECT_EQ(world().clock().timeScale(), 0.0f);
        }
    }
}

TEST_F(ChaseOutcomesTest, TheHideoutIgnoresEveryOtherTag) {
    atIndex(8);
    Object& fail = make("Fail", false);
    Object& minimap = make("Minimap");
    auto& over = make("Hideout").add<game::Gameover>();
    over.Fail = &fail;
    over.Minimap = &minimap;
    over.RccConstroller = &make("RccConstroller");
    over.RobotController = &make("RobotController");
    frames(1);
    // The contacts are handed over directly, so no collider is needed. "chasecar" shows that case
    // matters here too.
    for (const char* tag : {"Player", "Robber", "Fire", "chasecar"}) over.onTriggerBegin(contact(tag));
    EXPECT_FALSE(fail.activeSelf());
    EXPECT_TRUE(minimap.activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

TEST_F(ChaseOutcomesTest, TheGarageRemovesTheCarWakesTheRobotsAndAsksForTheRobotForm) {
    atIndex(5);
    Object& robots = make("EnemyRobot", false);
    Object& car = make("EnemyCar");
    Object& garage = make("Garage");
    auto& door = garage.add<BoxCollider>();
    // The door starts disabled so that its being enabled later can only come from the chased car's
    // contact.
    door.setEnabled(false);
    Object& panel = make("InstructionPanel", false);
    Text& text = textLine("InstructionText");
    auto& fight = make("GarageTrigger").add<game::ChaseTOFight>();
    fight.EnemyRobot = &robots;
    fight.enemycar = &car;
    fight.garage = &garage;
    fight.InstructionPanel = &panel;
    fight.InstructiuonText = &text;
    frames(1);

    for (const char* tag : {"Player", "Robber", "Fire"}) fight.onTriggerBegin(contact(tag));
    frames(1);
    EXPECT_FALSE(robots.activeSelf());
    EXPECT_NE(find("EnemyCar"), nullptr);
    EXPECT_FALSE(door.enabled());

    // Door, robots, panel, clock and text all change within the call. Only the car's removal waits
    // for the frame, and it happens although the clock is stopped.
    fight.onTriggerBegin(contact("ChaseCar"));
    EXPECT_TRUE(door.enabled());
    EXPECT_TRUE(robots.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(text.text, " Transform into robot form and Eliminate the Enemy Robots  ");
    frames(1);
    // Looked up by name, because `car` must not be used once its object is gone.
    EXPECT_EQ(find("EnemyCar"), nullptr) << "removed at the end of the frame";

    fight.OkBtn();
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(ChaseOutcomesTest, TheFightLevelsTextFollowsTheBuildIndexAndStaysTheScenesElsewhere) {
    for (int index = 0; index <= 12; ++index) {
        atIndex(index);
        Object& panel = make("InstructionPanel", false);
        Object& canvas = make("RobotCanvas");
        Object& minimap = make("Minimap");
        Text& text = textLine("InstructionText");
        auto& tell = make("Instructions").add<game::Level1Instructions>();
        tell.InstructionPanel = &panel;
        tell.Robotcanvas = &canvas;
        tell.minimap = &minimap;
        tell.InstructiuonText = &text;
        frames(1);
        EXPECT_TRUE(panel.activeSelf()) << "index " << index;
        EXPECT_FALSE(canvas.activeSelf());
        EXPECT_FALSE(minimap.activeSelf());
        EXPECT_EQ(world().clock().timeScale(), 0.0f);
        std::string expected = kSceneText;
        // Both ranges include their ends: 3 gets this text, 4 to 9 and 0 keep the scene's own, and
        // 10 starts the shooting text.
        if (index >= 1 && index <= 3) expected = " Eliminate the Enemy Robots ";
        if (index >= 10 && index <= 12) expected = " Shoot down the Enemy Robots ";
        EXPECT_EQ(text.text, expected) << "index " << index;
        // The button undoes what the start did: it hides the panel, brings back canvas and minimap
        // and restarts the clock.
        tell.OkBtn();
        EXPECT_EQ(world().clock().timeScale(), 1.0f);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(minimap.activeSelf());
        EXPECT_TRUE(canvas.activeSelf());
    }
}

TEST_F(ChaseOutcomesTest, EveryContinueButtonRestartsTheClockWhateverStoppedIt) {
    atIndex(4);
    Getaway g = getaway();
    auto& fight = make("GarageTrigger").add<game::ChaseTOFight>();
    // The panel is the only reference set, so `OkBtn` must work without the robots, car, garage
    // and text.
    fight.InstructionPanel = &make("GaragePanel");
    auto& tell = make("Instructions").add<game::Level1Instructions>();
    tell.InstructionPanel = &make("FightPanel");
    tell.Robotcanvas = &make("Canvas");
    tell.minimap = &make("Map");
    tell.InstructiuonText = &textLine("FightText");
    frames(1);
    for (int button = 0; button < 3; ++button) {
        // Stopped again in each pass, since the button before has set the scale back to 1.
        world().clock().setTimeScale(0.0f);
        if (button == 0) g.robber->OkBtn();
        if (button == 1) fight.OkBtn();
        if (button == 2) tell.OkBtn();
        EXPECT_EQ(world().clock().timeScale(), 1.0f) << "button " << button;
    }
}

}  // namespace
}  // namespace mc::test
