#include "platform/draw/FollowCanvas.h"

#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"

namespace mc {
namespace {

class FollowCanvasTest : public test::WorldFixture {
protected:
    /// A camera at the origin looking along +Z.
    Camera& camera(const std::string& name, float depth = 0.0f) {
        Camera& c = world.createObject(name).add<Camera>();
        c.depth = depth;
        return c;
    }
    /// A follow canvas at `p` with a bar of 80 x 10 layout pixels, 20 above the followed point.
    FollowCanvas& overhead(Vec3 p) {
        Object& o = world.createObject("Overhead");
        o.setPosition(p);
        o.add<Canvas>();
        auto& f = o.add<FollowCanvas>();
        Object& barObject = world.createObject("Bar", &o);
        auto& r = barObject.add<UiRect>();
        r.size = Vec2(80.0f, 10.0f);
        r.offset = Vec2(0.0f, 20.0f);
        barObject.add<Image>();
        return f;
    }
    Vec2 screen() const { return Vec2(world.input().screenWidth(), world.input().screenHeight()); }
    ScreenRect barRect() { return world.system<UiSystem>()->rectOf(*world.findPath("Overhead/Bar")); }
};

TEST_F(FollowCanvasTest, ItsChildrenHangAtTheScreenPointOfItsObjectKeepingTheirOffsets) {
    camera("Main");
    Camera& small = camera("Minimap", 5.0f);
    small.viewport = Vec4(0.7f, 0.7f, 0.3f, 0.3f);  // on top, but not the view of the scene
    FollowCanvas& f = overhead(Vec3(0.0f, 0.0f, 10.0f));
    run(1);
    EXPECT_TRUE(f.onScreen());
    const ScreenRect r = barRect();
    const float k = screen().y / 720.0f;
    EXPECT_NEAR(r.x + r.w / 2, screen().x / 2, 0.01f);
    EXPECT_NEAR(r.y + r.h / 2, screen().y / 2 + 20.0f * k, 0.01f);
    // Moving right in the world moves it right on the screen, in the frame of the move.
    f.object().setPosition(Vec3(2.0f, 0.0f, 10.0f));
    run(1);
    EXPECT_GT(barRect().x, r.x + 10.0f);
}

TEST_F(FollowCanvasTest, BehindTheCameraItHidesAndComesBackInFront) {
    camera("Main");
    FollowCanvas& f = overhead(Vec3(0.0f, 0.0f, -10.0f));
    run(1);
    EXPECT_FALSE(f.onScreen());
    EXPECT_FALSE(f.object().get<Canvas>()->enabled());
    Object* bar = world.findPath("Overhead/Bar");
    EXPECT_NE(world.system<UiSystem>()->graphicAt(Vec2(screen().x / 2, screen().y / 2)), bar);
    f.object().setPosition(Vec3(0.0f, 0.0f, 10.0f));
    run(1);
    EXPECT_TRUE(f.onScreen());
    EXPECT_TRUE(f.object().get<Canvas>()->enabled());
}

TEST_F(FollowCanvasTest, WithoutADrawnCameraItHides) {
    Camera& c = camera("Main");
    FollowCanvas& f = overhead(Vec3(0.0f, 0.0f, 10.0f));
    run(1);
    EXPECT_TRUE(f.onScreen());
    c.setEnabled(false);
    run(1);
    EXPECT_FALSE(f.object().get<Canvas>()->enabled());
    // A chosen camera that does not draw is not replaced by another one.
    c.setEnabled(true);
    Camera& other = camera("Other");
    other.setEnabled(false);
    f.camera = &other;
    run(1);
    EXPECT_FALSE(f.onScreen());
}

TEST_F(FollowCanvasTest, TheTopFullScreenCameraIsTheOneSeenThrough) {
    camera("Low", 0.0f);
    Camera& high = camera("High", 1.0f);
    high.object().setPosition(Vec3(0.0f, 0.0f, 20.0f));  // the point lies behind this one
    FollowCanvas& f = overhead(Vec3(0.0f, 0.0f, 10.0f));
    run(1);
    EXPECT_FALSE(f.onScreen());
    f.camera = world.findPath("Low")->get<Camera>();
    run(1);
    EXPECT_TRUE(f.onScreen());
}

}  // namespace
}  // namespace mc
