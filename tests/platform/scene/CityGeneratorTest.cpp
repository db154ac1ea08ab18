// The city generator: the same seed gives the same city, the street grid stays clear of solid
// colliders, the names other content reaches stay, and bad parameters name file, object and field.
#include "platform/scene/CityGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WorldFixture.h"
#include "platform/scene/SceneLoader.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

// The parameters come in by value, so adding the generate key leaves the entries of kVariety as
// they are. A failure is recorded without stopping the test, and the caller then gets an empty
// object, in which child() and component() find nothing.
Json city(Json params) {
    params["generate"] = "city";
    auto r = generateCity(params, "levels/9.json", "");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().describe());
    return r.ok() ? r.value() : Json::object();
}

// Looks at direct children only and gives the first match, or null. The pointer leads into the
// given tree, so the city has to be kept in a variable for as long as the result is used.
const Json* child(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    // Every child needs a name: reading a key through [] on a const nlohmann object requires that
    // it exists.
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Finds the first component of a type on the object itself, not on its children. Null means there
// is none, and the pointer is valid only while the tree lives.
const Json* component(const Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The fallback stands in for the whole key, not for a single axis, so an array that is present
// must reach as far as the axis asked for. Callers pass the generator's neutral value (0 for
// position, 1 for scale) when they measure, and a value that cannot be right when they check.
double at(const Json& o, const char* key, int axis, double fallback) {
    return o.contains(key) ? o[key][static_cast<std::size_t>(axis)].get<double>() : fallback;
}

// The object pointer leads into the Json that was walked and does not own it.
struct Placed {
    std::string path;
    const Json* object;
    double x, y, z;  // world position (the city places nothing rotated below the root but the sun)
};

// Goes depth first, a parent before its children, and adds local positions only: a child at x -3
// under a parent at x 15 is recorded at 12. Rotation and scale of the parents are not applied, so
// the sums are world positions only while no parent has either.
void walk(const Json& o, const std::string& parent, double px, double py, double pz, std::vector<Placed>& out) {
    const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
    const double x = px + at(o, "position", 0, 0), y = py + at(o, "position", 1, 0), z = pz + at(o, "position", 2, 0);
    out.push_back({path, &o, x, y, z});
    if (o.contains("children"))
        for (const Json& c : o["children"]) walk(c, path, x, y, z, out);
}

// Starts with an empty parent path, so the root's path is its bare name and everything below reads
// like "City/Edge/WallNorth".
std::vector<Placed> flatten(const Json& root) {
    std::vector<Placed> out;
    walk(root, "", 0, 0, 0, out);
    return out;
}

// Parameter sets that stretch the generator: the defaults, the extremes, each time and palette.
const std::vector<Json> kVariety = {
    {{"seed", 1}},
    {{"seed", 0}, {"density", 1}, {"furniture", 1}, {"trees", 16}, {"parks", 1}, {"height", {3, 60}}},
    {{"seed", 2147483647}, {"density", 0}, {"furniture", 0}, {"trees", 0}, {"parks", 0}, {"height", {3, 3}}},
    {{"seed", 5}, {"time", "night"}, {"palette", "glass"}, {"height", {40, 60}}},
    {{"seed", 6}, {"time", "dusk"}, {"palette", "brick"}},
    {{"seed", 7}, {"time", "dawn"}, {"palette", "pastel"}},
    {{"seed", 8}, {"time", "overcast"}, {"palette", "sandstone"}},
};

// Whole Json trees are compared, so one changed number anywhere in the city counts as a
// difference.
TEST(CityGenerator, TheSameSeedGivesTheSameCityAndAnotherSeedAnother) {
    for (const Json& params : kVariety) {
        EXPECT_EQ(city(params), city(params)) << params.dump();
        Json other = params;
        // Flipping the lowest bit always gives a different seed that is still valid: 0 becomes 1,
        // 1 becomes 0, and 2147483647 becomes 2147483646. Adding one would push the largest seed
        // to 2147483648, which is refused further down.
        other["seed"] = params["seed"].get<long long>() ^ 1;
        EXPECT_NE(city(params), city(other)) << params.dump();
    }
}

TEST(CityGenerator, StreetsAndPavementsCarryNoSolidCollidersOutsideTheBuildingLines) {
    // A solid collider must lie inside one block's building line (7.5 from its centre), except the
    // ground under everything and the walls beyond the outer streets.
    const double centres[] = {-45, -15, 15, 45};
    // Tests one axis at a time. The whole span must fit a single block, so around centre 15 it may
    // run from 7.5 to 22.5; a span from 20 to 25 fails, and so does one reaching from one block
    // into the next. The small margin absorbs floating-point rounding.
    auto insideOneBlock = [&](double lo, double hi) {
        for (double c : centres)
            if (lo >= c - 7.5 - 1e-6 && hi <= c + 7.5 + 1e-6) return true;
        return false;
    };
    for (const Json& params : kVariety) {
        int buildings = 0;
        // The city stays in a variable because the flattened entries point into it during the
        // loop.
        const Json c = city(params);
        for (const Placed& p : flatten(c)) {
            const Json* box = component(*p.object, "BoxCollider");
            // A trigger does not block movement and may stand in a street. A collider that does
            // not mention isTrigger counts as solid.
            if (!box || box->value("isTrigger", false)) continue;
            // Searching backwards from position 0 is a test for a prefix, so everything below Edge
            // is left out, while Ground is matched by its full path.
            if (p.path == "City/Ground" || p.path.rfind("City/Edge/", 0) == 0) continue;
            // The half extents come from the object's own scale, 1 where it is absent; a size on
            // the collider is not read. A box of scale 12 at x 15 therefore spans 9 to 21.
            const double hx = at(*p.object, "scale", 0, 1) / 2, hz = at(*p.object, "scale", 2, 1) / 2;
            EXPECT_TRUE(insideOneBlock(p.x - hx, p.x + hx) && insideOneBlock(p.z - hz, p.z + hz))
                << p.path << " at " << p.x << ", " << p.z << " with " << params.dump();
            // The underside must not sink below the ground plane: a box 10 high has to be placed
            // at y 5 or above.
            EXPECT_GE(p.y - at(*p.object, "scale", 1, 1) / 2, 0.0) << p.path;
            ++buildings;
        }
        // Without this count a city with no solid colliders at all would pass, since the loop
        // would have nothing to check. It counts every solid collider examined, whatever its name.
        EXPECT_GT(buildings, 0) << params.dump();
    }
}

TEST(CityGenerator, KeepsTheStreetGridTheEdgeAndGrassyParksWhereTheLevelsExpectThem) {
    for (const Json& params : kVariety) {
        const Json c = city(params);
        ASSERT_EQ(c["name"], "City");
        const Json* streets = child(c, "Streets");
        ASSERT_NE(streets, nullptr);
        // The three lines lie at -30, 0 and 30. With streets 10 wide, the middle one covers -5 to
        // 5, which leaves 2.5 units before the building line at 7.5.
        for (int i = 0; i < 3; ++i) {
            const double line = -30.0 + 30.0 * i;
            const Json* ns = child(*streets, "StreetNS" + std::to_string(i));
            const Json* ew = child(*streets, "StreetEW" + std::to_string(i));
            // This has to stop the test, because both pointers are followed right below.
            ASSERT_TRUE(ns && ew);
            // The fallbacks 99 and 0 match none of the expected values, so a missing key fails. A
            // fallback of 0 for the position would let the middle street, whose line is 0, pass
            // without any position.
            EXPECT_EQ(at(*ns, "position", 0, 99), line);
            EXPECT_EQ(at(*ns, "scale", 0, 0), 10);
            EXPECT_EQ(at(*ns, "scale", 2, 0), 120);
            EXPECT_EQ(at(*ew, "position", 2, 99), line);
            EXPECT_EQ(at(*ew, "scale", 0, 0), 120);
        }
        const Json* edge = child(c, "Edge");
        ASSERT_NE(edge, nullptr);
        for (const char* wall : {"WallNorth", "WallSouth", "WallEast", "WallWest"}) {
            const Json* w = child(*edge, wall);
            ASSERT_NE(w, nullptr) << wall;
            EXPECT_NE(component(*w, "BoxCollider"), nullptr) << wall;
        }
        const Json* parks = child(c, "Parks");
        ASSERT_NE(parks, nullptr);
        // One park is demanded even for the parameter set that asks for a parks share of 0.
        ASSERT_GE(parks->at("children").size(), 1u);
        bool byTheStart = false;
        for (const Json& park : parks->at("children")) {
            const Json* grass = child(park, "Grass");
            ASSERT_NE(grass, nullptr) << park["name"];
            EXPECT_EQ(grass->at("tag"), "Grass");
            const Json* trigger = component(*grass, "BoxCollider");
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->value("isTrigger", false));
            EXPECT_EQ(trigger->at("size"), Json({18, 5, 18})) << "five units high, so that a low flight counts";
            // One such park is enough, hence the or over all of them. The blocks centred at 15 or
            // -15 on both axes are the four around the crossing at the origin, and a park without
            // a position reads as 0 and does not count.
            byTheStart |= std::abs(at(park, "position", 0, 0)) == 15 && std::abs(at(park, "position", 2, 0)) == 15;
        }
        EXPECT_TRUE(byTheStart) << "a park touches the centre crossing: " << params.dump();
        EXPECT_NE(component(*child(c, "Sun"), "Light"), nullptr);
        EXPECT_NE(component(*child(c, "Sky"), "Environment"), nullptr);
    }
}

TEST(CityGenerator, StaysWithinAFewHundredToFifteenHundredObjects) {
    for (const Json& params : kVariety) {
        // Only the number of entries may be used here: the city is a temporary that ends with this
        // statement, and the object pointers in the list end with it.
        const auto all = flatten(city(params));
        EXPECT_GT(all.size(), 200u) << params.dump();
        EXPECT_LT(all.size(), 1500u) << params.dump();
    }
}

TEST(CityGenerator, NightLightsTheLampsAndTheWindowsAndDayDoesNot) {
    // Gives the sky's window glow and the number of lit lamp heads. A head is lit if its renderer
    // has an emissive key, whatever the value, and each object with "/Head" in its path must have
    // a MeshRenderer.
    auto glowAndLitLamps = [](const Json& c) {
        int lit = 0;
        for (const Placed& p : flatten(c))
            if (p.path.find("/Head") != std::string::npos && component(*p.object, "MeshRenderer")->contains("emissive"))
                ++lit;
        return std::pair{component(*child(c, "Sky"), "Environment")->at("windowGlow").get<double>(), lit};
    };
    // Both cities share a seed, so the time of day is the only difference between them.
    const auto night = glowAndLitLamps(city({{"seed", 3}, {"time", "night"}}));
    const auto day = glowAndLitLamps(city({{"seed", 3}, {"time", "day"}}));
    EXPECT_EQ(night.first, 1.0);
    EXPECT_GT(night.second, 0);
    EXPECT_EQ(day.first, 0.0);
    EXPECT_EQ(day.second, 0);
    // Leaves the time at its default: buildings have to carry their window data without being
    // asked for night.
    const Json plain = city({{"seed", 3}});
    for (const Placed& p : flatten(plain))
        if (p.path.find("/Building") != std::string::npos && component(*p.object, "BoxCollider")) {
            const Json& mesh = *component(*p.object, "MeshRenderer");
            EXPECT_GT(mesh.at("windows")[0].get<double>(), 0.0) << p.path;
            EXPECT_TRUE(mesh.contains("windowColor")) << p.path;
        }
}

struct BadCase {
    Json params;
    const char* field;
};

// Joins the world fixture, which the loader needs, with the list of bad cases.
class BadCityParameters : public WorldFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadCityParameters, AreAnErrorNamingTheFileTheCityAndTheField) {
    // Works on a copy, since the parameter is shared and const.
    Json spec = GetParam().params;
    spec["generate"] = "city";
    // A known name makes the object path in the error predictable, here "Holder/Town". A case that
    // brings its own name keeps it.
    if (!spec.contains("name")) spec["name"] = "Town";
    SceneLoader loader(world, "content");
    // The city sits below another object, so the error path has to include the parent and not just
    // the city.
    const auto r = loader.build({{"objects", {{{"name", "Holder"}, {"children", {spec}}}}}}, "scenes/7.json");
    ASSERT_FALSE(r.ok()) << spec.dump();
    EXPECT_EQ(r.error().file, "scenes/7.json");
    EXPECT_EQ(r.error().field, GetParam().field);
    // When the name itself is the bad value, it would be part of the path, so the path is left
    // unchecked.
    if (std::string(GetParam().field) != "name") {
        EXPECT_EQ(r.error().object, "Holder/Town");
    }
}

// Several cases sit just past a limit that kVariety shows to be accepted: seed 2147483648 after
// 2147483647, height 2 and 61 around 3 to 60, trees 17 after 16. The first case has no seed at
// all, so the seed is required. The density 1e39 fits a double but exceeds the range of a float,
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    EveryField, BadCityParameters,
    ::testing::Values(BadCase{{{"name", "Town"}}, "seed"}, BadCase{{{"seed", -1}}, "seed"},
                      BadCase{{{"seed", 2.5}}, "seed"}, BadCase{{{"seed", "7"}}, "seed"},
                      BadCase{{{"seed", 2147483648LL}}, "seed"}, BadCase{{{"seed", 1}, {"time", "noon"}}, "time"},
                      BadCase{{{"seed", 1}, {"time", 3}}, "time"}, BadCase{{{"seed", 1}, {"palette", "neon"}}, "palette"},
                      BadCase{{{"seed", 1}, {"height", {30, 10}}}, "height"},
                      BadCase{{{"seed", 1}, {"height", {2, 10}}}, "height"},
                      BadCase{{{"seed", 1}, {"height", {10, 61}}}, "height"},
                      BadCase{{{"seed", 1}, {"height", {10}}}, "height"},
                      BadCase{{{"seed", 1}, {"height", 10}}, "height"},
                      BadCase{{{"seed", 1}, {"density", 1.5}}, "density"},
                      BadCase{{{"seed", 1}, {"parks", -0.1}}, "parks"},
                      BadCase{{{"seed", 1}, {"furniture", "lots"}}, "furniture"},
                      BadCase{{{"seed", 1}, {"trees", 17}}, "trees"}, BadCase{{{"seed", 1}, {"trees", 1.5}}, "trees"},
                      BadCase{{{"seed", 1}, {"density", 1e39}}, "density"},
                      BadCase{{{"seed", 1}, {"colour", "red"}}, "colour"},
                      BadCase{{{"seed", 1}, {"name", "A/B"}}, "name"}));

using CityInTheLoader = WorldFixture;

// The seed is valid, so the only thing wrong is the generator's name, and the error has to point
// at that key.
TEST_F(CityInTheLoader, AnUnknownGeneratorIsAnErrorOfItsKey) {
    SceneLoader loader(world, "content");
    const auto r = loader.build({{"objects", {{{"generate", "forest"}, {"seed", 1}}}}}, "scenes/3.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "scenes/3.json");
    EXPECT_EQ(r.error().field, "generate");
}

TEST_F(CityInTheLoader, MakesOrdinaryObjectsAtStablePaths) {
    SceneLoader loader(world, "content");
    const auto r = loader.build({{"objects", {{{"generate", "city"}, {"seed", 4}, {"time", "night"}}}}}, "scenes/4.json");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const StagedScene& s = r.value();
    // The spec gives no name, so the root must take the default "City" on which the paths below
    // rely.
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_EQ(s.roots[0]->name(), "City");
    for (const char* path : {"City/Edge/WallNorth", "City/Streets/StreetEW1", "City/Parks/Park0/Grass", "City/Sun", "City/Sky"})
        EXPECT_NE(s.findPath(path), nullptr) << path;
    EXPECT_EQ(s.findPath("City/Parks/Park0/Grass")->tag(), "Grass");
}

}  // namespace
}  // namespace mc::test
