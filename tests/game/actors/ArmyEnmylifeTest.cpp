// The soldiers of a group with one shared bar: only "Bullet" removes one, and ten empty it.
#include <gtest/gtest.h>

#include "game/actors/ArmyEnmylife.h"
#include "game/actors/HealthFixture.h"

namespace mc::test {
namespace {

class ArmyEnmylifeTest : public HealthFixture {
protected:
    Object& soldier(const std::string& name, Vec3 p, Image& shared) {
        Object& s = enemyBody(name, p);
        s.add<game::ArmyEnmylife>().health = &shared;
        s.setActive(true);
        return s;
    }
};

TEST_F(ArmyEnmylifeTest, EveryTagButBulletIsIgnored) {
    Image& shared = bar("Shared");
    Object& s = soldier("Soldier", Vec3(0.0f), shared);
    frames(1);
    for (const char* tag : {"Fire", "Cool", "playerpunch", "EnemyBullet", "bullet", "Player", ""}) {
        const Ref<Object> shotObject = hit(s, tag);
        EXPECT_TRUE(need(shotObject).activeSelf()) << tag;
        shotObject->setActive(false);
    }
    EXPECT_TRUE(find("Soldier"));
    EXPECT_EQ(shared.fillAmount(), 1.0f);
}

TEST_F(ArmyEnmylifeTest, ABulletRemovesTheSoldierAndTheHitterAndTenSoldiersEmptyTheBar) {
    Image& shared = bar("Shared");
    for (int i = 0; i < 10; ++i) soldier("Soldier" + std::to_string(i), Vec3(3.0f * i, 0.0f, 0.0f), shared);
    frames(1);
    const Ref<Object> first = hit(at("Soldier0"), "Bullet");
    EXPECT_FALSE(need(first).activeSelf());
    EXPECT_EQ(find("Soldier0"), nullptr);
    EXPECT_FLOAT_EQ(shared.fillAmount(), 0.9f);
    for (int i = 1; i < 10; ++i) hit(at("Soldier" + std::to_string(i)), "Bullet");
    // Single-precision tenths taken from 1 leave a hair above 0 or reach it; the bar never goes below.
    EXPECT_NEAR(shared.fillAmount(), 0.0f, 1e-6f);
    EXPECT_GE(shared.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace mc::test
