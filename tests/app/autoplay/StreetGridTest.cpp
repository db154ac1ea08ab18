// The street grid the scripted player walks: routes along the centre lines from crossing to
// crossing, and lines of fire that stay inside one street.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/StreetGrid.h"

namespace mc::app {
namespace {

struct RouteCase {
    const char* what;
    Vec2 from, to;
    std::vector<Vec2> route;
};

class StreetRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(StreetRouteTest, WalksTheCentreLinesThroughTheNearestCrossings) {
    const RouteCase& c = GetParam();
    const std::vector<Vec2> got = StreetGrid().route(c.from, c.to);
    ASSERT_EQ(got.size(), c.route.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.route[i].x, 1e-4f) << c.what << " waypoint " << i;
        EXPECT_NEAR(got[i].y, c.route[i].y, 1e-4f) << c.what << " waypoint " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, StreetRouteTest,
    ::testing::Values(
        RouteCase{"along one street", {0, 0}, {0, 24}, {{0, 24}}},
        RouteCase{"round one corner", {0, 10}, {24, 30}, {{0, 30}, {24, 30}}},
        // From x = -30 to x = 30 near z = -20: over the south street, not the middle one.
        RouteCase{"across to a parallel street", {-30, -20}, {30, -22}, {{-30, -30}, {30, -30}, {30, -22}}},
        RouteCase{"from inside a block, to the nearest street first",
                  {-15, -8},
                  {0, 20},
                  {{-15, 0}, {0, 0}, {0, 20}}},
        RouteCase{"to a target off the streets, its nearest street point", {0, 0}, {10, 18}, {{0, 18}}},
        RouteCase{"from a crossing, straight down either street", {30, 30}, {-20, 30}, {{-20, 30}}},
        RouteCase{"past the streets' ends, clamped", {0, 0}, {0, 80}, {{0, 60}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StreetGridTest, RouteLengthAddsTheLegs) {
    EXPECT_FLOAT_EQ(StreetGrid::length({0, 10}, {{0, 30}, {24, 30}}), 20.0f + 24.0f);
    EXPECT_FLOAT_EQ(StreetGrid::length({1, 1}, {}), 0.0f);
}

TEST(StreetGridTest, ALineOfFireStaysInsideOneStreet) {
    const StreetGrid g;
    EXPECT_TRUE(g.clearLine({0, 0}, {0, 50}));      // down the middle street
    EXPECT_TRUE(g.clearLine({-40, 31}, {40, 29}));  // along the north street, a little aslant
    EXPECT_FALSE(g.clearLine({0, 0}, {30, 30}));    // over the block between
    EXPECT_FALSE(g.clearLine({0, 0}, {20, 8}));     // into a block beside the street
    // The target may stand on the pavement; the muzzle must be in the street.
    EXPECT_TRUE(g.clearLine({0, 0}, {-25, 5.5f}));
    EXPECT_FALSE(g.clearLine({0, 5.5f}, {-25, 0}));
    // Past the street's end there is the city's edge.
    EXPECT_FALSE(g.clearLine({0, 0}, {0, 70}));
}

TEST(StreetGridTest, KnowsTheStreetsFromTheBlocks) {
    const StreetGrid g;
    EXPECT_TRUE(g.onStreet({0, 0}));
    EXPECT_TRUE(g.onStreet({34.9f, -50}));
    EXPECT_FALSE(g.onStreet({15, 15}));
    EXPECT_FALSE(g.onStreet({0, 66}));
}

TEST(StreetGridTest, TheNearestStreetPointLiesOnACentreLine) {
    const StreetGrid g;
    EXPECT_EQ(g.nearestStreetPoint({8, 20}), Vec2(0, 20));
    EXPECT_EQ(g.nearestStreetPoint({12, 27}), Vec2(12, 30));
    // Beyond the city's corner: the end of the nearest street.
    const Vec2 corner = g.nearestStreetPoint({-70, 70});
    EXPECT_TRUE(corner == Vec2(-30, 60) || corner == Vec2(-60, 30)) << corner.x << ", " << corner.y;
}

}  // namespace
}  // namespace mc::app
