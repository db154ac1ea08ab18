// The director's scene preparation and level start: the lion form with its controls, the
// instruction panel with the clock stopped, counters at zero, the weapons available.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/frontend/MainmenuScript.h"

namespace mc::test {
namespace {

using game::MainmenuScript;

// Remembers the form number when it is created and when it starts, as the enemies and cameras
// that index their lists by it do.
class FormProbe : public Behaviour {
public:
    static void describe(ClassBuilder<FormProbe>&) {}
    static inline int atCreate = -1;
    static inline int atStart = -1;

protected:
    void onCreate() override { atCreate = MainmenuScript::MorvikINT; }
    void onStart() override { atStart = MainmenuScript::MorvikINT; }
};

// A level whose scene leaves every object that the preparation sets the other way round, and a
// probe created after the director.
nlohmann::json upsideDownLevel() {
    auto scene = ContentFolder::level(nlohmann::json::array({
        {{"object", "Controls/LionControls"}, {"active", false}},
        {{"object", "Controls/RobotControls"}, {"active", true}},
        {{"object", "Controls/CarControls"}, {"active", true}},
        {{"object", "Controls/LionControls/LionJoystick"}, {"active", false}},
        {{"object", "Controls/LionControls/Lionflyjoystick"}, {"active", true}},
        {{"object", "Controls/LionControls/LionBody/Wings"}, {"active", true}},
        {{"object", "FlyMode/UnicornFlyOffMODE"}, {"active", false}},
        {{"object", "Controls/RobotControls/RobotBody/Gun2"}, {"active", false}},
    }));
    scene["objects"].push_back({{"name", "Probe"}, {"components", {{{"type", "FormProbe"}}}}});
    return scene;
}

class LevelStartTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TypeRegistry::global().add<FormProbe>("FormProbe");
        FormProbe::atCreate = FormProbe::atStart = -1;
    }
};

TEST_F(LevelStartTest, PreparationPutsTheLevelInTheLionFormWhenTheObjectsAreCreated) {
    ContentFolder content({"boot", "menu", "2"}, {{"2", upsideDownLevel()}});
    startWorld(content.dir());
    MainmenuScript::MorvikINT = game::forms::Car;
    load(2);

    // Before any frame: creation has run, starts have not.
    EXPECT_EQ(MainmenuScript::MorvikINT, game::forms::Lion);
    EXPECT_TRUE(active(level::LionControls));
    EXPECT_FALSE(active(level::RobotControls));
    EXPECT_FALSE(active(level::CarControls));
    EXPECT_TRUE(active(level::LionJoystick));
    EXPECT_FALSE(active(level::Lionflyjoystick));
    EXPECT_FALSE(active(level::UniCornFlyMODE));
    EXPECT_TRUE(active(level::UnicornFlyOffMODE));
    EXPECT_TRUE(active(level::Gun2));
    EXPECT_FALSE(active(level::Instructionpanel));
    EXPECT_EQ(FormProbe::atCreate, game::forms::Lion);

    frames(1);
    EXPECT_EQ(FormProbe::atStart, game::forms::Lion);
}

TEST_F(LevelStartTest, LevelStartShowsTheInstructionsWithTheClockStoppedAndTheCountersAtZero) {
    // A level without enemies: every EnemyPuch resets its count at its own start.
    ContentFolder content({"boot", "menu", "2"});
    startWorld(content.dir());
    game::BasicAI2::counter = 2;
    game::EnmyLife::Counter = 3;
    game::Genral::Enemycounter = 4;
    game::EnemyPuch::counter = 1;
    world().audio().setPaused(true);
    load(2);
    frames(1);

    EXPECT_TRUE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(text(level::EnemyCount), "0");
    EXPECT_EQ(game::BasicAI2::counter, 0);
    EXPECT_EQ(game::EnmyLife::Counter, 0);
    EXPECT_EQ(game::Genral::Enemycounter, 0);
    EXPECT_EQ(game::EnemyPuch::counter, 1) << "the director never resets the EnemyPuch kills";
    EXPECT_FALSE(world().audio().paused());
    EXPECT_TRUE(host.keepScreenOn);
    EXPECT_FALSE(active(level::Minimap));
    EXPECT_TRUE(active(level::PauseButton));
    EXPECT_TRUE(active(level::Laser));
    EXPECT_TRUE(active(level::Missile));
    EXPECT_TRUE(active(level::LionControls));
    EXPECT_FALSE(active(level::RobotControls));
    EXPECT_FALSE(active(level::CarControls));

    // Frozen: the frame routine still runs, nothing else moves.
    const double t = world().clock().time();
    frames(30);
    EXPECT_EQ(world().clock().time(), t);
    EXPECT_TRUE(active(level::Instructionpanel));
}

// A level reached by Next or Restart starts in the lion form whatever form was active.
struct LeaveCase {
    const char* button;  // pressed on the completion panel
    int form;            // the form when the level is left
    int expectIndex;     // the build index loaded
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button << " in form " << c.form; }

class LevelLeftInAnyFormTest : public LevelStartTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelLeftInAnyFormTest, StartsAgainInTheLionForm) {
    const LeaveCase c = GetParam();
    load(4);
    startPlaying();
    MainmenuScript::MorvikINT = c.form;
    frames(1);
    ASSERT_EQ(active(level::RobotControls), c.form == game::forms::Robot);
    ASSERT_EQ(active(level::CarControls), c.form == game::forms::Car);

    at(level::completepanel).setActive(true);
    click(c.button);
    frames(1);  // the new scene replaces the old one at the end of this frame
    ASSERT_EQ(world().scenes().loadedIndex(), c.expectIndex);
    EXPECT_EQ(MainmenuScript::MorvikINT, game::forms::Lion);
    frames(1);
    EXPECT_TRUE(active(level::LionControls));
    EXPECT_FALSE(active(level::RobotControls));
    EXPECT_FALSE(active(level::CarControls));
    EXPECT_TRUE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(NextAndRestart, LevelLeftInAnyFormTest,
                         ::testing::Values(LeaveCase{level::Next, game::forms::Robot, 5},
                                           LeaveCase{level::Next, game::forms::Car, 5},
                                           LeaveCase{level::CompleteRestart, game::forms::Robot, 4},
                                           LeaveCase{level::CompleteRestart, game::forms::Car, 4}));

TEST_F(LevelStartTest, AMissingReferenceEndsTheLevelStartAtThatPoint) {
    // Without the enemy counter, level start stops at its fourth step: the instruction panel
    // never shows and the clock keeps running. The next frames run normally.
    ContentFolder content({"boot", "menu", "2"},
                          {{"2", ContentFolder::level(nlohmann::json::array(
                                     {{{"object", "Director"},
                                       {"component", "Genral"},
                                       {"fields", {{"RemainingEnemy", nullptr}}}}}))}});
    startWorld(content.dir());
    load(2);
    game::BasicAI2::counter = 5;
    frames(1);
    EXPECT_EQ(game::BasicAI2::counter, 0);  // step 1 ran
    EXPECT_FALSE(active(level::Instructionpanel));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    // The frame routine stops at the same field each frame: the form switch before it still
    // works, the kill table after it is never read.
    game::MainmenuScript::MorvikINT = game::forms::Robot;
    game::BasicAI2::counter = 1;
    game::EnemyPuch::counter = 2;
    frames(4, kQuarter);
    EXPECT_TRUE(active(level::RobotControls));
    EXPECT_FALSE(active(level::LionControls));
    EXPECT_TRUE(active(level::PauseButton));
    gameSeconds(4.0, kQuarter);
    EXPECT_FALSE(active(level::completepanel));
}

}  // namespace
}  // namespace mc::test
