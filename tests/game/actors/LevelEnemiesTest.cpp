// The enemies every gameplay level places: exactly the BasicAI2 and EnemyPuch enemies of its row of
// the director's mission-complete table (the robbers' levels keep their BasicAI2 enemies waiting
// in the garage), every gun loaded, one bullet container, civilians and traffic; and the level
// completes once every one of those enemies is down (in the lion form, which enemy bullets do not
// hurt, so that only the kills decide).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/AgentTraffic.h"
#include "game/actors/BasicAI2.h"
#include "game/actors/BotNormalShooting.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/HealthFixture.h"
#include "game/actors/People2.h"

namespace mc::test {
namespace {

struct Row {
    int buildIndex;
    int basicAI2;
    int enemyPuch;
};

// The director's table, restated: the content must match it, not whatever the code holds.
const Row kRows[] = {{2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 3},
                     {7, 2, 3}, {8, 2, 4}, {9, 2, 4}, {10, 2, 4}, {11, 2, 4}};

class LevelEnemiesTest : public HealthFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        HealthFixture::SetUp();
        load(GetParam().buildIndex);
        startPlaying();
    }
    template <class T>
    std::vector<Object*> carrying() {
        std::vector<Object*> out;
        for (Object* o : world().allObjects())
            if (o->activeInHierarchy() && o->get<T>()) out.push_back(o);
        return out;
    }
    /// Every object of the scene carrying T, active or not, by the path of the group it stands in.
    template <class T>
    std::vector<std::string> groupsOf() {
        std::vector<std::string> out;
        for (Object* o : world().allObjects()) {
            if (!o->get<T>()) continue;
            std::string path;
            for (Object* up = o->parent(); up; up = up->parent()) path = up->name() + (path.empty() ? "" : "/" + path);
            out.push_back(path);
        }
        return out;
    }
    static bool robbersLevel(int index) { return index >= 4 && index <= 6; }
    static constexpr const char* kGarage = "Chase/Garage/EnemyRobots";
};

TEST_P(LevelEnemiesTest, TheRowsEnemiesStandInTheirGroupsTheGarageHoldingOnlyStandingOnes) {
    const int index = GetParam().buildIndex;
    // The BasicAI2 enemies of the robbers' levels wait in the garage for the chased car; no
    // EnemyPuch waits there, since one starting there would reset the EnemyPuch kills.
    int basicsOnTheStreets = 0, basicsInTheGarage = 0, gunners = 0;
    for (const std::string& g : groupsOf<game::BasicAI2>())
        (g.rfind(kGarage, 0) == 0 ? basicsInTheGarage : basicsOnTheStreets) += 1;
    for (const std::string& g : groupsOf<game::EnemyPuch>()) {
        EXPECT_EQ(g.rfind("Enemies/", 0), 0u) << "an EnemyPuch under " << g;
        ++gunners;
    }
    EXPECT_EQ(gunners, GetParam().enemyPuch);
    EXPECT_EQ(basicsOnTheStreets + basicsInTheGarage, GetParam().basicAI2);
    EXPECT_EQ(basicsInTheGarage, robbersLevel(index) ? GetParam().basicAI2 : 0);
    if (robbersLevel(index)) {
        EXPECT_FALSE(active(kGarage)) << "the garage's robots wait for the car";
    }
}

TEST_P(LevelEnemiesTest, TheRowsEnemiesStandOnTheStreetsReachableFromTheStart) {
    // The street grid of every level: 10 wide and 120 long along x = -30, 0, 30 and z = -30, 0, 30.
    auto onAStreet = [](Vec3 p) {
        for (float line : {-30.0f, 0.0f, 30.0f}) {
            if (std::abs(p.x - line) <= 5.0f && std::abs(p.z) <= 60.0f) return true;
            if (std::abs(p.z - line) <= 5.0f && std::abs(p.x) <= 60.0f) return true;
        }
        return false;
    };
    if (robbersLevel(GetParam().buildIndex)) at(kGarage).setActive(true);
    std::vector<Object*> row = carrying<game::BasicAI2>();
    for (Object* o : carrying<game::EnemyPuch>()) row.push_back(o);
    for (Object* o : row) {
        const Vec3 p = o->position();
        EXPECT_TRUE(onAStreet(p)) << o->name() << " at " << p.x << ", " << p.z;
    }
}

TEST_P(LevelEnemiesTest, ThePlacedEnemiesAreExactlyTheRowsAndEveryGunIsLoaded) {
    if (robbersLevel(GetParam().buildIndex)) at(kGarage).setActive(true);  // as the chased car's arrival does
    EXPECT_EQ(carrying<game::BasicAI2>().size(), static_cast<std::size_t>(GetParam().basicAI2));
    EXPECT_EQ(carrying<game::EnemyPuch>().size(), static_cast<std::size_t>(GetParam().enemyPuch));

    int containers = 0;
    for (Object* o : world().allObjects())
        if (o->name() == "EnemyBullet") ++containers;
    EXPECT_EQ(containers, 1);

    for (Object* o : carrying<game::EnemyShoot1>())
        EXPECT_NE(o->get<game::EnemyShoot1>()->prefabBullet.get(), nullptr) << o->name();
    for (Object* o : carrying<game::BotNormalShooting>())
        EXPECT_NE(o->get<game::BotNormalShooting>()->projectile.get(), nullptr) << o->name();

    EXPECT_GE(carrying<game::People2>().size(), 3u) << "civilians walk the streets";
    int cars = 0;
    for (Object* o : carrying<game::AgentTraffic>())
        if (o->tag() == "car") ++cars;
    EXPECT_GE(cars, 1) << "traffic drives its loop";
}

TEST_P(LevelEnemiesTest, ShootingDownEveryPlacedEnemyCompletesTheLevel) {
    const int level = GetParam().buildIndex;
    if (robbersLevel(level)) at(kGarage).setActive(true);  // as the chased car's arrival does
    // The gunners' bodies first: they count at once; the standing enemies count 3 s after.
    for (Object* o : carrying<game::EnemyPuch>()) hit(*o, "Cool", kFrame);
    for (Object* o : carrying<game::BasicAI2>()) hit(*o, "Cool", kFrame);
    frames(1);
    EXPECT_EQ(game::EnemyPuch::counter, GetParam().enemyPuch);
    gameSeconds(3.1);
    EXPECT_EQ(game::BasicAI2::counter, GetParam().basicAI2);
    EXPECT_FALSE(active(level::PauseButton)) << "the completion sequence began";
    for (int i = 0; i < 200 && !active(level::completepanel); ++i) frames(1);
    EXPECT_TRUE(active(level::completepanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(store.getInt(game::keys::Level), level + 1) << "each level is named by its build index";
}

INSTANTIATE_TEST_SUITE_P(EveryGameplayLevel, LevelEnemiesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return "BuildIndex" + std::to_string(info.param.buildIndex);
                         });

}  // namespace
}  // namespace mc::test
