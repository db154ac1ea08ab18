// A collider that stands still leaves its body alone, yet every change that reaches it (a move
// of any object above it, a scale, its own fields, its switch, its layer) still moves its body.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "PhysicsSceneFixture.h"

namespace mc::test {
namespace {

struct Change {
    std::string name;
    std::function<void(Object& top, Object& middle, BoxCollider& box)> make;
    Vec3 foundAt;     // where the box is after the change
    Vec3 goneFrom;    // where it no longer is (the same as foundAt: nowhere to look)
    std::uint32_t layers = kAllLayers;
};

class StillColliderTest : public PhysicsSceneFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(StillColliderTest, AChangeThatReachesAStillColliderMovesItsBody) {
    // top at x = 10, middle 0 below it, the box's object 0 below that: the box at (10, 0, 0).
    Object& top = object("Top", Vec3(10.0f, 0.0f, 0.0f));
    Object& middle = world.createObject("Middle", &top);
    Object& leaf = world.createObject("Leaf", &middle);
    BoxCollider& box = leaf.add<BoxCollider>();
    box.size = Vec3(1.0f);
    steps(5);  // still for a few steps: its body is left alone
    ASSERT_EQ(physics().overlapSphere(Vec3(10.0f, 0.0f, 0.0f), 0.1f).size(), 1u);

    GetParam().make(top, middle, box);
    // Code reads the new pose before the step, so the kept pose is fresh again when it runs.
    (void)leaf.position();
    steps(1);
    EXPECT_EQ(physics().overlapSphere(GetParam().foundAt, 0.1f, GetParam().layers).size(), 1u);
    if (GetParam().goneFrom != GetParam().foundAt) {
        EXPECT_TRUE(physics().overlapSphere(GetParam().goneFrom, 0.1f).empty());
    }
    // And again after more still steps.
    steps(3);
    EXPECT_EQ(physics().overlapSphere(GetParam().foundAt, 0.1f, GetParam().layers).size(), 1u);
}

const Vec3 kHome(10.0f, 0.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Changes, StillColliderTest,
    ::testing::Values(
        Change{"TopMoved", [](Object& t, Object&, BoxCollider&) { t.setPosition(Vec3(20.0f, 0.0f, 0.0f)); },
               Vec3(20.0f, 0.0f, 0.0f), kHome},
        Change{"MiddleMovedAfterTop",
               [](Object& t, Object& m, BoxCollider&) {
                   t.setPosition(Vec3(20.0f, 0.0f, 0.0f));
                   m.setLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
               },
               Vec3(20.0f, 0.0f, 5.0f), kHome},
        Change{"MiddleScaled",
               [](Object&, Object& m, BoxCollider&) { m.setLocalScale(Vec3(8.0f)); },
               Vec3(13.5f, 0.0f, 0.0f), Vec3(14.5f, 0.0f, 0.0f)},
        Change{"OwnSize", [](Object&, Object&, BoxCollider& b) { b.size = Vec3(7.0f); },
               Vec3(13.0f, 0.0f, 0.0f), Vec3(14.0f, 0.0f, 0.0f)},
        Change{"OwnCentre", [](Object&, Object&, BoxCollider& b) { b.center = Vec3(0.0f, 0.0f, -4.0f); },
               Vec3(10.0f, 0.0f, -4.0f), kHome},
        Change{"SwitchedOffAndOn",
               [](Object&, Object&, BoxCollider& b) {
                   b.setEnabled(false);
                   b.setEnabled(true);
               },
               kHome, kHome},
        Change{"Layer", [](Object&, Object&, BoxCollider& b) { b.object().setLayer(6); }, kHome, kHome,
               layerBit(6)}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

class StillSwitchTest : public PhysicsSceneFixture {};

TEST_F(StillSwitchTest, AStillColliderSwitchedOffLeavesTheWorldUntilSwitchedOn) {
    Object& o = object("Box", Vec3(3.0f, 0.0f, 0.0f));
    BoxCollider& box = o.add<BoxCollider>();
    steps(3);
    box.setEnabled(false);
    steps(2);
    EXPECT_TRUE(physics().overlapSphere(Vec3(3.0f, 0.0f, 0.0f), 0.1f).empty());
    box.setEnabled(true);
    steps(1);
    EXPECT_EQ(physics().overlapSphere(Vec3(3.0f, 0.0f, 0.0f), 0.1f).size(), 1u);
}

}  // namespace
}  // namespace mc::test
