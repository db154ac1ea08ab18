#include "platform/render/CameraView.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace mc {
namespace {

constexpr float kEps = 1e-4f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A camera off the origin, turned and tilted, on a wide screen: nothing lines up with an axis.
CameraView turnedCamera() {
    CameraView c;
    c.position = {3.0f, 4.0f, -7.0f};
    c.rotation = eulerToQuat({15.0f, 40.0f, 0.0f});
    c.fieldOfView = 55.0f;
    c.screenSize = {1280.0f, 720.0f};
    return c;
}

TEST(CameraView, PointStraightAheadIsTheCentreAtItsDistance) {
    CameraView c = turnedCamera();
    const Vec3 ahead = c.position + c.forward() * 12.5f;
    expectNear(c.worldToViewport(ahead), {0.5f, 0.5f, 12.5f});
}

TEST(CameraView, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
    CameraView c;  // at the origin, looking along +Z
    const Vec3 right = c.worldToViewport({1.0f, 0.0f, 10.0f});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, kEps);
    const Vec3 up = c.worldToViewport({0.0f, 1.0f, 10.0f});
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, kEps);

    // Turned right by 90 degrees the camera looks along +X; a point at +Z is now on its left.
    c.rotation = eulerToQuat({0.0f, 90.0f, 0.0f});
    expectNear(c.forward(), kRight);
    EXPECT_LT(c.worldToViewport({5.0f, 0.0f, 1.0f}).x, 0.5f);
}

TEST(CameraView, TopEdgeOfTheViewIsAtHalfTheFieldOfView) {
    CameraView c;
    c.fieldOfView = 90.0f;  // the top edge rises one unit per unit ahead
    EXPECT_NEAR(c.worldToViewport({0.0f, 4.0f, 4.0f}).y, 1.0f, kEps);
    EXPECT_NEAR(c.worldToViewport({0.0f, -4.0f, 4.0f}).y, 0.0f, kEps);
    // The sides follow the aspect ratio of 16:9.
    EXPECT_NEAR(c.worldToViewport({4.0f * 16.0f / 9.0f, 0.0f, 4.0f}).x, 1.0f, kEps);
}

TEST(CameraView, DepthIsTheDistanceAlongForwardNotToThePoint) {
    CameraView c = turnedCamera();
    const Vec3 right = c.rotation * kRight;
    const Vec3 p = c.position + c.forward() * 8.0f + right * 3.0f;
    EXPECT_NEAR(c.worldToViewport(p).z, 8.0f, kEps);
    EXPECT_NEAR(c.worldToViewport(c.position - c.forward() * 2.0f).z, -2.0f, kEps);
}

TEST(CameraView, ViewportRoundTripsThroughTheWorld) {
    for (bool ortho : {false, true}) {
        CameraView c = turnedCamera();
        c.orthographic = ortho;
        c.viewport = {0.25f, 0.1f, 0.5f, 0.8f};
        for (Vec3 v : {Vec3{0.5f, 0.5f, 1.0f}, Vec3{0.0f, 0.0f, 0.3f}, Vec3{1.0f, 0.2f, 180.0f},
                       Vec3{-0.5f, 1.7f, 40.0f}}) {
            SCOPED_TRACE(testing::Message() << "ortho " << ortho << " v " << v.x << "," << v.y << "," << v.z);
            expectNear(c.worldToViewport(c.viewportToWorld(v)), v, 2e-3f);
        }
        const Vec3 w{10.0f, -2.0f, 30.0f};
        expectNear(c.viewportToWorld(c.worldToViewport(w)), w, 2e-3f);
        expectNear(c.screenToWorld(c.worldToScreen(w)), w, 2e-3f);
    }
}

TEST(CameraView, ClampedViewportPointStandsAtMostOneUnitAhead) {
    // Pinning a far marker: clamp x, y and depth to 0..1 and go back to the world.
    CameraView c = turnedCamera();
    const Vec3 far = c.position + c.forward() * 500.0f + Vec3{900.0f, 0.0f, 0.0f};
    const Vec3 v = glm::clamp(c.worldToViewport(far), Vec3(0.0f), Vec3(1.0f));
    const Vec3 pinned = c.viewportToWorld(v);
    EXPECT_NEAR(glm::dot(pinned - c.position, c.forward()), 1.0f, kEps);
    expectNear(c.worldToViewport(pinned), v);
}

TEST(CameraView, ViewportRectangleMapsToItsPartOfTheScreen) {
    CameraView left;
    left.screenSize = {1000.0f, 500.0f};
    left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    CameraView right = left;
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};

    // A half-width rectangle is square here (500×500), so the view is as wide as it is high.
    EXPECT_NEAR(left.aspect(), 1.0f, kEps);
    const Vec3 ahead{0.0f, 0.0f, 10.0f};
    expectNear(left.worldToScreen(ahead), {250.0f, 250.0f, 10.0f}, 1e-2f);
    expectNear(right.worldToScreen(ahead), {750.0f, 250.0f, 10.0f}, 1e-2f);
    // The rectangle's right edge is the right edge of its view.
    CameraView wide = right;
    wide.fieldOfView = 90.0f;
    EXPECT_NEAR(wide.worldToScreen({10.0f, 0.0f, 10.0f}).x, 1000.0f, 1e-2f);
    EXPECT_NEAR(wide.worldToViewport({10.0f, 0.0f, 10.0f}).x, 1.0f, kEps);
}

TEST(CameraView, MatricesAgreeWithTheDirectConversion) {
    CameraView c = turnedCamera();
    const Vec3 w{-4.0f, 6.0f, 20.0f};
    const Vec4 clip = c.viewProjectionMatrix() * Vec4(w, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 v = c.worldToViewport(w);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, kEps);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, kEps);
    EXPECT_NEAR(clip.w, v.z, 1e-3f);  // the perspective divide is by the forward distance
    // The near and far planes land on GL's depth range.
    const Vec4 n = c.projectionMatrix() * Vec4(0.0f, 0.0f, c.nearClip, 1.0f);
    const Vec4 f = c.projectionMatrix() * Vec4(0.0f, 0.0f, c.farClip, 1.0f);
    EXPECT_NEAR(n.z / n.w, -1.0f, kEps);
    EXPECT_NEAR(f.z / f.w, 1.0f, kEps);
}

TEST(CameraView, ScreenRayGoesThroughThePixelsWorldPoints) {
    CameraView c = turnedCamera();
    c.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    const Vec3 target{2.0f, 1.0f, 15.0f};
    const Vec3 s = c.worldToScreen(target);
    const CameraView::Ray ray = c.screenToRay({s.x, s.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, kEps);
    EXPECT_NEAR(glm::dot(ray.origin - c.position, c.forward()), c.nearClip, kEps);
    const Vec3 toTarget = glm::normalize(target - ray.origin);
    expectNear(ray.direction, toTarget, 1e-3f);

    c.orthographic = true;
    const CameraView::Ray ortho = c.screenToRay({s.x, s.y});
    expectNear(ortho.direction, c.forward());
}

}  // namespace
}  // namespace mc
