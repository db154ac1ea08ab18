// The grid that small triggers find their neighbours in must find exactly the objects whose
// bounds meet a box, as a test of the broadphase's trees would, among those whose layers meet the
// asker's both ways: no more, no fewer, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/physics/CandidateGrid.h"

namespace mc {
namespace {

struct Bounds {
    btVector3 low;
    btVector3 high;
    std::uint32_t layerBits = 1;
    std::uint32_t mask = ~0u;
};

bool meets(const Bounds& a, const btVector3& low, const btVector3& high) {
    for (int axis = 0; axis < 3; ++axis)
        if (a.low[axis] > high[axis] || a.high[axis] < low[axis]) return false;
    return true;
}

bool layersMeet(const Bounds& a, std::uint32_t layerBits, std::uint32_t mask) {
    return (a.layerBits & mask) != 0 && (layerBits & a.mask) != 0;
}

/// One Bullet object per box, each standing for its index.
struct GridFixture {
    explicit GridFixture(const std::vector<Bounds>& boxes) : boxes(boxes), objects(boxes.size()) {
        grid.clear();
        for (std::size_t i = 0; i < boxes.size(); ++i) grid.add(&objects[i], boxes[i].low, boxes[i].high, boxes[i].layerBits, boxes[i].mask);
        grid.build();
    }

    std::vector<std::size_t> found(const btVector3& low, const btVector3& high, std::uint32_t layerBits = 1,
                                   std::uint32_t mask = ~0u) {
        std::vector<std::size_t> hits;
        grid.query(low, high, layerBits, mask, [&](const btCollisionObject* o) { hits.push_back(static_cast<std::size_t>(o - objects.data())); });
        std::sort(hits.begin(), hits.end());
        return hits;
    }

    std::vector<std::size_t> expected(const btVector3& low, const btVector3& high, std::uint32_t layerBits,
                                      std::uint32_t mask) const {
        std::vector<std::size_t> hits;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (meets(boxes[i], low, high) && layersMeet(boxes[i], layerBits, mask)) hits.push_back(i);
        return hits;
    }

    std::vector<Bounds> boxes;
    std::vector<btCollisionObject> objects;
    phys::CandidateGrid grid;
};

Bounds around(btVector3 centre, btVector3 half) { return {centre - half, centre + half}; }

TEST(CandidateGridTest, FindsWhatABruteForceTestFindsEachOnce) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-120.0f, 120.0f);
    std::uniform_real_distribution<float> size(0.05f, 6.0f);
    std::vector<Bounds> boxes;
    for (int i = 0; i < 600; ++i) {
        boxes.push_back(around(btVector3(place(random), 0.3f * place(random), place(random)),
                               btVector3(size(random), size(random), size(random))));
        // Three layers: the first meets everything, the second only the first, the third only itself.
        boxes.back().layerBits = 1u << (i % 3);
        boxes.back().mask = i % 3 == 0 ? ~0u : i % 3 == 1 ? 1u : 4u;
    }
    boxes.push_back(around(btVector3(0, -0.5f, 0), btVector3(200, 0.5f, 200)));  // a ground over every cell
    GridFixture f(boxes);
    for (int q = 0; q < 400; ++q) {
        const float reach = q % 10 == 0 ? 30.0f : 0.3f;
        const Bounds probe = around(btVector3(place(random), 0.3f * place(random), place(random)),
                                    btVector3(reach, reach, reach));
        const std::uint32_t bits = 1u << (q % 3), mask = q % 3 == 0 ? ~0u : q % 3 == 1 ? 1u : 4u;
        EXPECT_EQ(f.found(probe.low, probe.high, bits, mask), f.expected(probe.low, probe.high, bits, mask))
            << "query " << q;
    }
}

TEST(CandidateGridTest, BoundsThatOnlyTouchAtAnEdgeOrCellBorderMeet) {
    const float cell = phys::CandidateGrid::kCellSize;
    GridFixture f({{btVector3(0, 0, 0), btVector3(cell, 1, cell)},
                   {btVector3(cell, 0, cell), btVector3(2 * cell, 1, 2 * cell)},
                   {btVector3(-cell - 1, 0, -1), btVector3(-cell, 1, 0)}});
    // Exactly at the corner the first two share, and exactly on the third's face.
    EXPECT_EQ(f.found(btVector3(cell, 1, cell), btVector3(cell, 1, cell)), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(f.found(btVector3(-cell, 0.5f, -0.5f), btVector3(-cell + 0.1f, 0.6f, -0.4f)),
              (std::vector<std::size_t>{2}));
    // Apart in height only.
    EXPECT_TRUE(f.found(btVector3(0.5f, 1.01f, 0.5f), btVector3(0.6f, 2.0f, 0.6f)).empty());
}

TEST(CandidateGridTest, FarHugeAndBrokenBoundsNeitherCrashNorGoAstray) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GridFixture f({around(btVector3(5e7f, 0, -5e7f), btVector3(1, 1, 1)),   // beyond the grid's reach
                   {btVector3(-inf, -1, -inf), btVector3(inf, 0, inf)},       // endless floor
                   {btVector3(nan, 0, 0), btVector3(1, 1, 1)},                // never meets anything
                   around(btVector3(-5e7f, 0, 5e7f), btVector3(1, 1, 1))});
    EXPECT_EQ(f.found(btVector3(5e7f - 0.5f, 0, -5e7f - 0.5f), btVector3(5e7f, 0.5f, -5e7f)),
              (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(f.found(btVector3(-5e7f, 0, 5e7f), btVector3(-5e7f, 0, 5e7f)), (std::vector<std::size_t>{1, 3}));
    EXPECT_TRUE(f.found(btVector3(nan, nan, nan), btVector3(nan, nan, nan)).empty());
    // A query as wide as the world finds every object with bounds once.
    EXPECT_EQ(f.found(btVector3(-inf, -inf, -inf), btVector3(inf, inf, inf)), (std::vector<std::size_t>{0, 1, 3}));
}

TEST(CandidateGridTest, ABuildForgetsTheObjectsOfTheStepBefore) {
    std::vector<btCollisionObject> objects(2);
    phys::CandidateGrid grid;
    grid.add(&objects[0], btVector3(0, 0, 0), btVector3(1, 1, 1), 1, ~0u);
    grid.build();
    grid.clear();
    grid.add(&objects[1], btVector3(10, 0, 10), btVector3(11, 1, 11), 1, ~0u);
    grid.build();
    std::vector<const btCollisionObject*> hits;
    grid.query(btVector3(-100, -100, -100), btVector3(100, 100, 100), 1, ~0u, [&](const btCollisionObject* o) { hits.push_back(o); });
    EXPECT_EQ(hits, (std::vector<const btCollisionObject*>{&objects[1]}));
}

}  // namespace
}  // namespace mc
