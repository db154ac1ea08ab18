// Traffic agents and waypoint movers: the reach test on the squared distance, no move in the
// frame a node is reached, one- and two-node paths, the path of the current form, the start of
// a shorter path after a change of form, and the particle bump with its invisible step.
#include <gtest/gtest.h>

#include "game/actors/ActorsFixture.h"
#include "game/actors/AgentTraffic.h"
#include "game/actors/MoveOn.h"
#include "game/actors/PathTraffic.h"
#include "game/actors/Tr.h"
#include "platform/draw/MeshRenderer.h"

namespace mc::test {
namespace {

class TrafficTest : public ActorsFixture {
protected:
    /// A path through `points`, in order.
    game::PathTraffic& path(const std::string& name, const std::vector<Vec3>& points) {
        Object& o = make(name);
        auto& p = o.add<game::PathTraffic>();
        for (std::size_t i = 0; i < points.size(); ++i) p.nodes.push_back(&make("N" + std::to_string(i), points[i], &o));
        return p;
    }
    /// An agent at `at` on the same path for every form unless told otherwise.
    game::AgentTraffic& agent(Vec3 at, std::vector<game::PathTraffic*> paths) {
        Object& o = staged("Agent", at);
        auto& a = o.add<game::AgentTraffic>();
        for (auto* p : paths) a.path.push_back(p);
        o.setActive(true);
        return a;
    }
};

TEST_F(TrafficTest, InTheFrameItReachesItsNodeTheAgentDoesNotMoveAndThenHeadsForTheNext) {
    auto& p = path("Loop", {Vec3(0.0f, 0.0f, 1.0f), Vec3(10.0f, 0.0f, 1.0f)});
    auto& a = agent(Vec3(0.0f), {&p, &p, &p});
    const Quat start = a.object().rotation();
    frames(1);  // within reach (a squared distance of 1): the next node, no move
    EXPECT_EQ(a.currentNode(), 1);
    EXPECT_EQ(a.object().position(), Vec3(0.0f));
    EXPECT_LT(degreesBetween(a.object().rotation(), start), 1e-4f);
    frames(1);
    const Vec3 step = a.object().position();
    EXPECT_NEAR(glm::length(step), 5.0f * kFrame, 1e-5f);
    EXPECT_GT(a.object().forward().x, 0.0f);  // turning towards the node at +x
}

TEST_F(TrafficTest, TheReachTestComparesTheSquaredDistanceWithTheValueItself) {
    auto& p = path("Line", {Vec3(0.0f, 0.0f, 1.9f), Vec3(0.0f, 0.0f, 50.0f)});
    auto& a = agent(Vec3(0.0f), {&p, &p, &p});
    a.reachDistance = 4.0f;  // a radius of 2
    frames(1);
    EXPECT_EQ(a.currentNode(), 1);
    auto& b = agent(Vec3(0.0f), {&p, &p, &p});
    b.reachDistance = 3.6f;  // 1.9² = 3.61
    frames(1);
    EXPECT_EQ(b.currentNode(), 0);
}

TEST_F(TrafficTest, OneNodeParksTheAgentAndTwoNodesAreDrivenBackAndForth) {
    auto& one = path("One", {Vec3(3.0f, 0.0f, 0.0f)});
    auto& a = agent(Vec3(0.0f), {&one, &one, &one});
    gameSeconds(3.0);
    const Vec3 parked = a.object().position();
    EXPECT_LE(glm::distance(parked, Vec3(3.0f, 0.0f, 0.0f)), 1.0f);
    gameSeconds(3.0);
    EXPECT_EQ(a.object().position(), parked);

    auto& two = path("Two", {Vec3(0.0f, 0.0f, 20.0f), Vec3(0.0f, 0.0f, 40.0f)});
    auto& b = agent(Vec3(0.0f, 0.0f, 19.5f), {&two, &two, &two});
    float lowest = 100.0f, highest = 0.0f;
    std::vector<int> seen;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        lowest = std::min(lowest, b.object().position().z);
        highest = std::max(highest, b.object().position().z);
        if (seen.empty() || seen.back() != b.currentNode()) seen.push_back(b.currentNode());
    }
    EXPECT_GE(seen.size(), 4u);  // 1, 0, 1, 0, ...
    EXPECT_LT(lowest, 21.0f);
    EXPECT_GT(highest, 39.0f);
}

TEST_F(TrafficTest, TheAgentFollowsTheCurrentFormsPathAndStartsAShorterOneAgain) {
    auto& lion = path("Lion", {Vec3(0.0f, 0.0f, 0.5f), Vec3(0.0f, 0.0f, 10.0f), Vec3(10.0f, 0.0f, 10.0f),
                               Vec3(10.0f, 0.0f, 0.0f)});
    auto& robot = path("Robot", {Vec3(-30.0f, 0.0f, 0.0f), Vec3(-30.0f, 0.0f, 30.0f), Vec3(0.0f, 0.0f, 60.0f),
                                 Vec3(0.0f, 0.0f, -60.0f)});
    auto& car = path("Car", {Vec3(0.0f, 0.0f, -40.0f), Vec3(40.0f, 0.0f, -40.0f)});
    auto& a = agent(Vec3(0.0f), {&lion, &robot, &car});
    frames(1);
    EXPECT_EQ(a.currentNode(), 1);
    form(game::forms::Robot);  // the same node number of the new form's path, at once
    frames(1);
    EXPECT_LT(a.object().forward().x, 0.0f);
    EXPECT_GT(a.object().position().x * -1.0f, 0.0f);
    EXPECT_EQ(a.currentNode(), 1);
    gameSeconds(20.0);
    ASSERT_EQ(a.currentNode(), 3);  // past node 2 of the robot's path, on to node 3

    form(game::forms::Car);  // node 3 lies beyond the car's two nodes: its first node instead
    const Vec3 before = a.object().position();
    frames(1);
    EXPECT_EQ(a.currentNode(), 0);
    const Vec3 moved = a.object().position() - before;
    EXPECT_NEAR(glm::length(moved), 5.0f * kFrame, 1e-4f);
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(Vec3(0.0f, 0.0f, -40.0f) - before)), 0.999f);
}

class MoveOnTest : public ActorsFixture {
protected:
    game::MoveOn& mover(Vec3 at, const std::vector<Vec3>& points, float speed = 2.0f) {
        Object& p = make("Path");
        auto& tr = p.add<game::Tr>();
        for (std::size_t i = 0; i < points.size(); ++i) tr.path_objs.push_back(&make("W" + std::to_string(i), points[i], &p));
        Object& o = staged("Walker", at);
        auto& body = o.add<RigidBody>();
        body.useGravity = false;
        o.add<BoxCollider>();
        auto& m = o.add<game::MoveOn>();
        m.pathtofollow = &tr;
        m.speed = speed;
        o.setActive(true);
        return m;
    }
};

TEST_F(MoveOnTest, TheMoverLoopsWithoutPassingAWaypointAndParksOnALoneOne) {
    auto& m = mover(Vec3(0.0f), {Vec3(0.0f, 0.0f, 0.5f)});
    gameSeconds(2.0);
    EXPECT_NEAR(glm::distance(m.object().position(), Vec3(0.0f, 0.0f, 0.5f)), 0.0f, 1e-5f);
    EXPECT_EQ(m.currentwaypointid, 0);

    auto& loop = mover(Vec3(20.0f, 0.0f, 0.0f), {Vec3(20.0f, 0.0f, 3.0f), Vec3(23.0f, 0.0f, 3.0f)});
    std::vector<int> seen;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != loop.currentwaypointid) seen.push_back(loop.currentwaypointid);
        EXPECT_LE(loop.object().position().z, 3.0f + 1e-5f);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 0);
}

TEST_F(MoveOnTest, AParticleHitLiftsTheBodyOverAnInvisibleStepThatGoesAfterHalfASecond) {
    auto& m = mover(Vec3(0.0f, 1.0f, 0.0f), {Vec3(0.0f, 1.0f, 50.0f)}, 0.0f);
    frames(1);
    const std::size_t roots = world().roots().size();
    const float y = m.object().position().y;
    m.onParticleHit(make("Particles"));
    EXPECT_NEAR(m.object().position().y, y + 50.0f * kFrame, 1e-4f);
    Object* cube = world().roots().back();
    ASSERT_EQ(cube->name(), "Cube");
    EXPECT_FALSE(cube->get<MeshRenderer>()->enabled());
    EXPECT_NEAR(cube->position().y, m.object().position().y - 0.3f, 1e-4f);
    gameSeconds(0.45);
    EXPECT_TRUE(cube->live());
    EXPECT_GT(m.object().get<RigidBody>()->velocity().z, 0.0f);  // 525 N for one step
    gameSeconds(0.1);
    EXPECT_EQ(world().roots().size(), roots + 1);  // the particle source stays, the cube is gone
}

}  // namespace
}  // namespace mc::test
