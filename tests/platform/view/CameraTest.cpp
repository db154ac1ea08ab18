// The camera component: conversions from its object's world pose and the world's screen size,
// its viewport rectangle, the cameras that draw and their order, and its scene fields.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/WorldFixture.h"
#include "platform/view/Camera.h"
#include "platform/view/RegisterView.h"

namespace mc::test {
namespace {

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    // The three components are each compared with an absolute tolerance, inclusive at the limit. A
    // NaN compares false, so a broken conversion fails here.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class CameraTest : public WorldFixture {
protected:
    // GoogleTest builds a new fixture for each test, so the view components are registered before
    // any test body adds a camera.
    CameraTest() { registerViewComponents(); }

    // Makes an object, poses it and adds the camera last. The angles are in degrees, as the 90 in
    // the first test shows. The default pose sits at the origin and looks along +Z.
    Camera& camera(const std::string& name, Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        Object& o = world.createObject(name);
        o.setPosition(position);
        o.setEulerAngles(euler);
        return o.add<Camera>();
    }
};

TEST_F(CameraTest, APointAheadLandsInTheMiddleOfTheViewAtItsDepth) {
    // Turned right by 90°, the camera looks along +X.
    Camera& c = camera("Eye", {5.0f, 1.0f, -2.0f}, {0.0f, 90.0f, 0.0f});
    // Viewport x and y run from 0 to 1 across the view, and z is the distance ahead in world
    // units: 15 - 5 = 10.
    EXPECT_TRUE(near(c.worldToViewportPoint({15.0f, 1.0f, -2.0f}), {0.5f, 0.5f, 10.0f}));
    // Up is up, and right of the view is the world's -Z.
    const Vec3 v = c.worldToViewportPoint({15.0f, 2.0f, -3.0f});
    // One unit up and one towards -Z from the centred point, so both coordinates must pass 0.5. A
    // mirrored axis would fall below it.
    EXPECT_GT(v.y, 0.5f);
    EXPECT_GT(v.x, 0.5f);
    // The top edge of the view, 10 deep, is tan(30°) × 10 above the centre line.
    EXPECT_TRUE(near(c.viewportToWorldPoint({0.5f, 1.0f, 10.0f}), {15.0f, 1.0f + 10.0f * std::tan(glm::radians(30.0f)), -2.0f}));
}

TEST_F(CameraTest, FollowsItsObjectAsItMoves) {
    Camera& c = camera("Eye");
    // The object moves after the camera was added, so a pose cached at creation would give depth
    // 30 instead of 30 - 10 = 20.
    c.object().setPosition({0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(near(c.worldToViewportPoint({0.0f, 0.0f, 30.0f}), {0.5f, 0.5f, 20.0f}));
    Object& parent = world.createObject("Rig");
    parent.setPosition({100.0f, 0.0f, 0.0f});
    // With false the local position (0, 0, 10) is kept under the parent, which puts the camera at
    // (100, 0, 10) in the world. The point at z = 30 is then still 20 ahead.
    c.object().setParent(&parent, false);
    EXPECT_TRUE(near(c.worldToViewportPoint({100.0f, 0.0f, 30.0f}), {0.5f, 0.5f, 20.0f}));
}

TEST_F(CameraTest, ScreenPointsUseTheScreenSizeAndTheViewportRectangle) {
    world.input().setScreenSize(800, 600);
    Camera& full = camera("Full");
    // Only x and y are scaled to pixels: 0.5 × 800 and 0.5 × 600. The third value remains the
    // depth of 7.
    EXPECT_TRUE(near(full.worldToScreenPoint({0.0f, 0.0f, 7.0f}), {400.0f, 300.0f, 7.0f}));

    // The right half of the screen: its centre is at three quarters of the width.
    Camera& half = camera("Half");
    // The rectangle is x, y, width and height as fractions of the screen, here pixels 400 to 800
    // across, whose centre is 600.
    half.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_TRUE(near(half.worldToScreenPoint({0.0f, 0.0f, 7.0f}), {600.0f, 300.0f, 7.0f}));
    // The aspect comes from the camera's own rectangle, 400 by 600 pixels, and not from the 800 by
    // 600 screen.
    EXPECT_NEAR(half.view().aspect(), 400.0f / 600.0f, 1e-6f);

    const Vec3 p{1.5f, -2.0f, 12.0f};
    // The point lies off both axes, so an offset or scale applied in one direction only would show
    // up in the round trip.
    EXPECT_TRUE(near(half.screenToWorldPoint(half.worldToScreenPoint(p)), p));
    // Pixel (600, 300) is the centre of this camera's half, so an unturned camera must send the
    // ray straight ahead.
    const CameraView::Ray ray = half.screenPointToRay({600.0f, 300.0f});
    EXPECT_TRUE(near(ray.direction, kForward));
}

TEST_F(CameraTest, DrawOrderIsByDepthAmongEnabledCamerasOnActiveObjects) {
    Camera& a = camera("A");
    a.depth = 2.0f;
    Camera& b = camera("B");
    b.depth = -1.0f;
    Camera& off = camera("Off");
    off.setEnabled(false);
    Camera& hidden = camera("Hidden");
    hidden.object().setActive(false);
    Camera& c = camera("C");
    c.depth = 2.0f;  // a tie keeps creation order
    // D keeps the default depth, which has to sort between B's -1 and the 2 shared by A and C.
    Camera& d = camera("D");

    // Lowest depth comes first. Off is left out for its disabled component and Hidden for its
    // inactive object.
    EXPECT_EQ(Camera::drawOrder(world), (std::vector<Camera*>{&b, &d, &a, &c}));
    // A disabled camera can still be asked for its render data, which then carries the disabled
    // state.
    EXPECT_FALSE(off.renderCamera().enabled);
    off.setEnabled(true);
    hidden.object().setActive(true);
    // Both exclusions are undone, so all six cameras made above are listed again.
    EXPECT_EQ(Camera::drawOrder(world).size(), 6u);
}

TEST_F(CameraTest, RenderCameraCarriesClearSkyAndGrayscale) {
    Camera& c = camera("Eye", {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(c.renderCamera().clear, CameraClear::Sky);
    // Clearing the sky flag is what switches the clear mode to Color; clearColor alone does not
    // choose it.
    c.sky = false;
    c.clearColor = {1.0f, 0.0f, 0.0f, 1.0f};
    c.grayscale = true;
    c.depth = 3.0f;
    const RenderCamera r = c.renderCamera();
    EXPECT_EQ(r.clear, CameraClear::Color);
    EXPECT_EQ(r.clearColor, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(r.grayscale);
    EXPECT_EQ(r.depth, 3.0f);
    EXPECT_TRUE(near(r.view.position, {1.0f, 2.0f, 3.0f}));
}

TEST_F(CameraTest, SceneFieldsAreReadByName) {
    Camera& c = camera("Eye");
    const TypeInfo& t = c.typeInfo();
    // A resolver that finds no object is enough, because none of these fields refers to one.
    const PathResolver none = [](const std::string&) -> Object* { return nullptr; };
    // Whole numbers such as 40 are given on purpose for float fields, which must accept them.
    const nlohmann::json fields{{"fieldOfView", 40}, {"nearClip", 0.1}, {"farClip", 500},
                                {"viewport", {0, 0.5, 1, 0.5}}, {"depth", -1}, {"clearColor", {0, 0, 0, 1}},
                                {"sky", false}, {"grayscale", true}, {"orthographic", true}, {"orthographicSize", 8}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = t.field(it.key());
        // Stops the test on an unknown name, since the next line dereferences the field.
        ASSERT_NE(f, nullptr) << it.key();
        // The read returns an optional that is empty on success and holds a value when the input
        // is refused.
        EXPECT_FALSE(f->read(c, it.value(), none).has_value()) << it.key();
    }
    EXPECT_EQ(c.fieldOfView, 40.0f);
    EXPECT_EQ(c.viewport, Vec4(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_TRUE(c.orthographic);
    EXPECT_EQ(c.orthographicSize, 8.0f);
    EXPECT_TRUE(c.view().orthographic);
    // Two numbers cannot fill the four-part viewport, so this read must report a problem.
    EXPECT_TRUE(t.field("viewport")->read(c, nlohmann::json{1, 2}, none).has_value());
}

}  // namespace
}  // namespace mc::test
