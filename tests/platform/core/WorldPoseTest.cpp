// Objects keep their world pose until they or a parent move: every kind of move below reads the
// same as the pose worked out afresh from the local poses up the chain.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

/// The world matrix worked out from the local poses, with nothing kept.
Mat4 fresh(const Object& o) {
    // Scale applies first, then rotation, then translation. The comparison in expectFresh is
    // exact, so a regrouped product could fail it by rounding alone.
    const Mat4 m = glm::translate(Mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                   glm::scale(Mat4(1.0f), o.localScale());
    // The parent goes on the left: at the start Leaf at (0, 1, 0) under Middle at (1, 2, 3) comes
    // to (1, 3, 3).
    return o.parent() ? fresh(*o.parent()) * m : m;
}

// Multiplies quaternions up the chain instead of taking the rotation out of the matrix, where
// scale is mixed in. A root's rotation is returned as it is, without normalising.
Quat freshRotation(const Object& o) {
    return o.parent() ? glm::normalize(freshRotation(*o.parent()) * o.localRotation()) : o.localRotation();
}

class WorldPoseTest : public WorldFixture {
  protected:
    // Members are initialised in the order of their declarations, so root must stay declared
    // before middle, and middle before leaf.
    WorldPoseTest()
        : root(world.createObject("Root")),
          middle(world.createObject("Middle", &root)),
          leaf(world.createObject("Leaf", &middle)),
          other(world.createObject("Other")) {
        middle.setLocalPosition({1, 2, 3});
        leaf.setLocalPosition({0, 1, 0});
        other.setLocalPosition({-5, 0, 2});
    }

    void expectFresh(const char* after) {
        // Reading all four poses after each move also leaves them kept for the next one, so a move
        // that failed to reach a child would show as an old pose.
        for (Object* o : {&root, &middle, &leaf, &other}) {
            EXPECT_EQ(o->localToWorld(), fresh(*o)) << o->name() << " after " << after;
            EXPECT_EQ(o->rotation(), freshRotation(*o)) << o->name() << " after " << after;
            EXPECT_EQ(o->position(), o->parent() ? Vec3(fresh(*o->parent()) * Vec4(o->localPosition(), 1.0f))
                                                 : o->localPosition())
                << o->name() << " after " << after;
        }
    }

    Object& root;
    Object& middle;
    Object& leaf;
    Object& other;
};

TEST_F(WorldPoseTest, EveryMoveReachesTheKeptPosesBelowIt) {
    struct Move {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Move> moves = {
        {"a root's local position",
         [this] {
             root.setLocalPosition({4, 0, 0});
         }},
        {"a root's local rotation",
         [this] {
             root.setLocalEulerAngles({0, 90, 0});
         }},
        {"a root's scale",
         [this] {
             root.setLocalScale({2, 1, 3});
         }},
        {"a turn about its own axes",
         [this] {
             middle.rotate({10, 20, 30});
         }},
        {"a turn about the world's axes",
         [this] {
             middle.rotate({0, 45, 0}, Space::World);
         }},
        {"a world position",
         [this] {
             middle.setPosition({7, 7, 7});
         }},
        {"a world rotation",
         [this] {
             root.setRotation(eulerToQuat({30, 0, 0}));
         }},
        {"a translation",
         [this] {
             root.translate({1, 0, 0});
         }},
        {"a look",
         [this] {
             middle.lookAt({0, 0, 10});
         }},
        {"a new parent keeping the world pose", [this] { middle.setParent(&other); }},
        {"a new parent keeping the local pose", [this] { leaf.setParent(&root, false); }},
        {"back to the roots", [this] { middle.setParent(nullptr); }},
        {"a copy placed under a parent", [this] { world.instantiate(root, &other); }},
    };
    expectFresh("the start");
    // The moves build on each other: Middle goes under Other, Leaf then goes to Root, and Middle
    // returns to the roots, so the last one copies Root with Leaf as its only child.
    for (const Move& m : moves) {
        m.apply();
        expectFresh(m.name);
    }
    // expectFresh covers only the four fixture objects, so the copy and its children are checked
    // here; it is found by the name it takes from Root.
    for (const Object* copy : other.children()) {
        if (copy->name() != "Root") continue;
        EXPECT_EQ(copy->localToWorld(), fresh(*copy));
        for (const Object* c : copy->children()) EXPECT_EQ(c->localToWorld(), fresh(*c));
    }
}

}  // namespace
}  // namespace mc::test
