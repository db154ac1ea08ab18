// The proving ground's replay (content/replays/range.jsonl) through the runner: the robot fires a
// second of shells, one gun shot, the laser and a missile, and throws a crate. The trace shows
// every copy made from a template and its removal, and the watched bars and label.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ReplayFixture.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

const std::string kWeapons = "Level/Controls/RobotControls/RobotCanvas/Weapons";

class RangeReplayTest : public ReplayFixture {
protected:
    std::vector<Json> run() {
        app::RunOptions o = replayOptions("range", 420);
        o.input = contentReplay("range.jsonl");
        o.watch = {"RangeCrate0", kWeapons + "/Gun/Bar", kWeapons + "/Laser/Bar",
                   "Level/Controls/RobotControls/RobotCanvas/FormLabel"};
        const ReplayRun r = runReplay(o);
        EXPECT_TRUE(ranCleanly(r));
        return r.lines();
    }
};

TEST_F(RangeReplayTest, EveryCopyIsTracedWhenMadeAndWhenRemoved) {
    const auto trace = run();
    ASSERT_FALSE(trace.empty());
    std::map<std::string, int> made;  // by template
    std::map<long long, std::string> live;
    int removed = 0;
    for (const auto& l : trace) {
        if (l["event"] == "created") {
            ++made[l["template"].get<std::string>()];
            // The gun's shells are bullets (they bring down squad soldiers); the rest is fire.
            EXPECT_EQ(l["tag"], l["template"] == "Level/Templates/GunShell" ? "Bullet" : "Fire");
            EXPECT_EQ(l["path"].get<std::string>().rfind("Level/BulletsPrefabs/", 0), 0u) << l.dump();
            live[l["id"].get<long long>()] = l["path"];
        }
        if (l["event"] == "destroyed") {
            auto it = live.find(l["id"].get<long long>());
            ASSERT_NE(it, live.end()) << "removed before it was made: " << l.dump();
            EXPECT_EQ(l["path"], it->second);
            live.erase(it);
            ++removed;
        }
    }
    EXPECT_EQ(made["Level/Templates/Shell"], 10);  // one second of holding the fire button
    EXPECT_EQ(made["Level/Templates/GunShell"], 1);
    EXPECT_EQ(made["Level/Templates/Missile"], 1);
    EXPECT_EQ(removed, 11) << "every shell hits something; the missile is switched off, not removed";
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.begin()->second, "Level/BulletsPrefabs/Missile");
}

TEST_F(RangeReplayTest, TheLaserTheMissileAndTheThrowShowAndTheBarsAreWatched) {
    const auto trace = run();
    ASSERT_FALSE(trace.empty());
    std::set<std::string> seen;
    for (const auto& l : trace) {
        const std::string e = l["event"];
        const std::string path = l.value("path", "");
        if (e == "activated") seen.insert("on " + path);
        if (e == "clip_played") seen.insert("clip " + l["clip"].get<std::string>());
    }
    EXPECT_TRUE(seen.contains("on Level/Controls/RobotControls/RobotBody/Laser/Beam"));
    EXPECT_TRUE(seen.contains("on Level/BulletsPrefabs/Missile/Explosion"));
    EXPECT_TRUE(seen.contains("clip grabthrow"));

    const Json& fin = trace.back();
    ASSERT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["MainmenuScript.MorvikINT"], 1);
    EXPECT_EQ(fin["scale"], 1.0);
    const Json& watch = fin["watch"];
    EXPECT_GT(watch["RangeCrate0"]["position"][2].get<double>(), 8.0) << "the crate is thrown towards the targets";
    const Json& gun = watch[kWeapons + "/Gun/Bar"];
    EXPECT_LT(gun["fill"].get<double>(), 0.9) << "still recharging after its shot";
    EXPECT_EQ(gun["color"], Json::array({1.0, 1.0, 1.0, 1.0}));
    EXPECT_TRUE(watch[kWeapons + "/Laser/Bar"]["fill"].is_number());
    EXPECT_EQ(watch["Level/Controls/RobotControls/RobotCanvas/FormLabel"]["text"], "Robot");
}

}  // namespace
}  // namespace mc::test
