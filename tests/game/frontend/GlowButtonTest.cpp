// The bobbing decoration: start + MoveVector × MoveRange × sin(t × MoveSpeed), with t the game
// clock's seconds since the scene was loaded.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/GlowButton.h"
#include "game/frontend/PresentationFixture.h"

namespace mc::test {
namespace {

using game::GlowButton;

using GlowButtonTest = PresentationFixture;

Vec3 bobbed(Vec3 start, Vec3 vector, float range, float speed, double t) {
    return start + vector * (range * static_cast<float>(std::sin(t * speed)));
}

TEST_F(GlowButtonTest, BobsAroundItsStartAlongItsDirection) {
    struct Case {
        bool defaults;  // leave the fields as they come
        Vec3 vector;
        float range;
        float speed;
    };
    const Vec3 start{1.0f, 2.0f, 3.0f};
    // The defaults first: 2 units up and down with a period of 4π seconds.
    for (Case c : {Case{true, kUp, 2.0f, 0.5f}, Case{false, {1.0f, 0.0f, 0.0f}, 3.0f, 2.0f},
                   Case{false, {0.0f, 0.0f, -1.0f}, 0.5f, 1.0f}}) {
        startWorld();
        Object& o = make("Glow", start);
        auto& g = o.add<GlowButton>();
        if (!c.defaults) {
            g.MoveVector = c.vector;
            g.MoveRange = c.range;
            g.MoveSpeed = c.speed;
        }
        for (int n = 1; n <= 60; ++n) {
            world().frame(kQuarter);
            ASSERT_TRUE(near(o.position(), bobbed(start, c.vector, c.range, c.speed, n * 0.25), 1e-4f)) << "frame " << n;
        }
    }
}

TEST_F(GlowButtonTest, StoppedItStaysAndStartedAgainItSnapsToThePlaceForTheTime) {
    Object& o = make("Glow", {0.0f, 10.0f, 0.0f});
    auto& g = o.add<GlowButton>();
    frames(4, kQuarter);  // t = 1
    const Vec3 stopped = o.position();
    EXPECT_TRUE(near(stopped, {0.0f, 10.0f + 2.0f * std::sin(0.5f), 0.0f}));

    g.Move = false;
    frames(8, kQuarter);  // t = 3
    EXPECT_TRUE(near(o.position(), stopped));

    g.Move = true;
    frames(1, kQuarter);  // t = 3.25: where the bob is now, not where it stopped
    EXPECT_TRUE(near(o.position(), {0.0f, 10.0f + 2.0f * std::sin(3.25f * 0.5f), 0.0f}));
}

TEST_F(GlowButtonTest, StandsStillWhileTheGameClockIsStopped) {
    Object& o = make("Glow", {0.0f, 10.0f, 0.0f});
    o.add<GlowButton>();
    frames(3, kQuarter);
    const Vec3 before = o.position();
    world().clock().setTimeScale(0.0f);
    frames(20, kQuarter);
    EXPECT_TRUE(near(o.position(), before, 0.0f));
}

TEST_F(GlowButtonTest, CountsTimeFromTheLoadOfItsScene) {
    const nlohmann::json scene{
        {"objects",
         {{{"name", "Glow"}, {"position", {0.0f, 10.0f, 0.0f}}, {"components", {{{"type", "GlowButton"}}}}}}}};
    ContentFolder content({"glow"}, {{"glow", scene}});
    startWorld(content.dir());
    frames(30, kQuarter);  // 7.5 s of game clock before the scene comes
    load("glow");
    frames(4, kQuarter);
    EXPECT_TRUE(near(at("Glow").position(), {0.0f, 10.0f + 2.0f * std::sin(1.0f * 0.5f), 0.0f}));
}

}  // namespace
}  // namespace mc::test
