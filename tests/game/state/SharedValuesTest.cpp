// The shared values: their names and start values, setting them by name, and which of them a
// level start resets while the rest carry over from scene to scene.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/control/joystick.h"
#include "game/director/Genral.h"

namespace mc::test {
namespace {

using SharedValuesTest = GameFixture;

// The tests compare this table with the whole listing, so a shared value that is added, removed or
// renamed must be changed here as well. The JSON type counts too: false and 0 are not equal, so
// flags must be written as booleans.
const nlohmann::json kStart = {
    {"MainmenuScript.MorvikINT", 0}, {"MainmenuScript.count", 0},  {"Genral.Enemycounter", 0},
    {"Genral.shoterbool", false},    {"BasicAI2.counter", 0},      {"EnemyPuch.counter", 0},
    {"EnmyLife.Counter", 0},         {"BasicAI2.deathbool", false}, {"EnemyShoot.chalao", false},
    {"TankShooting.whengameover", false}, {"joystick.joyR", false}, {"joystickmouse.joyR", false},
    {"GrableScript.GRABB", false},
};

TEST_F(SharedValuesTest, EveryValueIsListedByItsQualifiedNameAtItsStartValue) {
    EXPECT_EQ(game::sharedStatics(), kStart);
}

TEST_F(SharedValuesTest, SettingByNameChecksTheNameAndTheType) {
    std::string error;
    EXPECT_TRUE(game::setSharedStatic("BasicAI2.counter", 2, error));
    EXPECT_TRUE(game::setSharedStatic("Genral.shoterbool", true, error));
    EXPECT_EQ(game::sharedStatics()["BasicAI2.counter"], 2);
    EXPECT_TRUE(game::Genral::shoterbool);

    // The first four have a real name with a value of the wrong type, as no conversion is made
    // between numbers, booleans and strings. The last two have a good value under an unknown name,
    // one of them differing only in case.
    const std::pair<const char*, nlohmann::json> bad[] = {
        {"BasicAI2.counter", true}, {"BasicAI2.counter", 1.5}, {"BasicAI2.counter", "1"},
        {"Genral.shoterbool", 1},   {"basicai2.counter", 1},   {"Nobody.counter", 1},
    };
    for (const auto& [name, value] : bad) {
        // Cleared each time, so that a message left by the previous case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(game::setSharedStatic(name, value, error)) << name << " = " << value;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_EQ(game::sharedStatics()["BasicAI2.counter"], 2) << "a refused value changes nothing";
}

TEST_F(SharedValuesTest, ResetPutsEveryValueBack) {
    // Every value is first moved off its start, flags to true and numbers to 3, so one that the
    // reset missed would show in the comparison.
    for (auto& [name, value] : kStart.items()) {
        std::string error;
        ASSERT_TRUE(game::setSharedStatic(name, value.is_boolean() ? nlohmann::json(true) : nlohmann::json(3), error))
            << error;
    }
    // This flag is not among the listed values, so it is set and checked directly.
    game::joystick::isJoyStickTouched = true;
    game::resetSharedStatics();
    EXPECT_EQ(game::sharedStatics(), kStart);
    EXPECT_FALSE(game::joystick::isJoyStickTouched);
}

TEST_F(SharedValuesTest, ALevelStartResetsOnlyItsOwnValuesTheRestCarryIntoTheNextLevel) {
    load(2);
    // Level 2 is started before the values are set, because a level's start resets some of them.
    startPlaying();
    nlohmann::json carried = kStart;
    // Every value leaves its start here, so a reset and a carried value cannot look alike.
    for (auto& [name, value] : carried.items()) value = value.is_boolean() ? nlohmann::json(true) : nlohmann::json(1);
    carried["EnemyPuch.counter"] = 3;  // no row of level 3 has 3
    carried["MainmenuScript.MorvikINT"] = 2;
    carried["MainmenuScript.count"] = 7;
    for (auto& [name, value] : carried.items()) {
        std::string error;
        ASSERT_TRUE(game::setSharedStatic(name, value, error)) << error;
    }
    at(level::completepanel).setActive(true);
    click(level::Next);
    frames(2);
    ASSERT_EQ(world().scenes().activeName(), "3");

    // The expectation begins as a copy of what was carried, and only the values a level start
    // resets are then overwritten. The other five must survive: the count of 7, the shooting mode,
    // EnemyShoot.chalao, TankShooting.whengameover and GrableScript.GRABB.
    nlohmann::json expected = carried;
    expected["MainmenuScript.MorvikINT"] = 0;  // the director's preparation
    expected["Genral.Enemycounter"] = 0;       // its level start
    expected["BasicAI2.counter"] = 0;
    expected["EnmyLife.Counter"] = 0;
    expected["EnemyPuch.counter"] = 0;      // level 3's gunners, each at its start
    expected["BasicAI2.deathbool"] = false;  // its standing enemy's start
    expected["joystick.joyR"] = false;  // no move of the last level plays on here
    expected["joystickmouse.joyR"] = false;
    EXPECT_EQ(game::sharedStatics(), expected);
    EXPECT_TRUE(game::Genral::shoterbool) << "the shooting mode is still on in the next level";
}

// Both values checked here are among those a level start puts back to 0, so their survival after
// three frames shows that scene 1 runs no such reset.
TEST_F(SharedValuesTest, TheMenuResetsNothing) {
    std::string error;
    ASSERT_TRUE(game::setSharedStatic("Genral.Enemycounter", 4, error));
    ASSERT_TRUE(game::setSharedStatic("MainmenuScript.MorvikINT", 1, error));
    load(1);
    frames(3);
    EXPECT_EQ(game::sharedStatics()["Genral.Enemycounter"], 4);
    EXPECT_EQ(game::sharedStatics()["MainmenuScript.MorvikINT"], 1);
}

}  // namespace
}  // namespace mc::test
