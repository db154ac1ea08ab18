/*
 * Turns a camera component and its object's placement into the plain values used for projection
 * and drawing. `view` gathers the geometry, the conversion methods and `renderCamera` build on it,
 * and `drawOrder` decides which cameras draw and in what sequence.
 */
#include "platform/view/Camera.h"

#include <algorithm>

#include "platform/core/Stage.h"
#include "platform/input/Input.h"

namespace mc {

void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewport", &Camera::viewport)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor)
        .field("sky", &Camera::sky)
        .field("grayscale", &Camera::grayscale)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

// Built afresh on each call from the current transform and screen size, so a moved camera or
// resized window needs no update step. Code converting many points can keep one view instead.
CameraView Camera::view() const {
    CameraView v;
    v.position = object().position();
    v.rotation = object().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.viewport = ViewportRect{viewport.x, viewport.y, viewport.z, viewport.w};
    const Input& in = stage().input();
    v.screenSize = Vec2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
    return v;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const { return view().worldToViewport(world); }

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const { return view().viewportToWorld(viewport); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return view().worldToScreen(world); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return view().screenToWorld(screen); }

CameraView::Ray Camera::screenPointToRay(Vec2 screen) const { return view().screenToRay(screen); }

RenderCamera Camera::renderCamera() const {
    RenderCamera r;
    r.view = view();
    r.depth = depth;
    r.enabled = drawn();
    // The clear colour is passed on in both cases; `sky` alone selects the kind of clear.
    r.clear = sky ? CameraClear::Sky : CameraClear::Color;
    r.clearColor = clearColor;
    r.grayscale = grayscale;
    return r;
}

std::vector<Camera*> Camera::drawOrder(const Stage& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findAll<Camera>())
        if (c->drawn()) out.push_back(c);
    // Lower depths come first, so higher ones draw later. The stable sort keeps equal depths in
    // the order found: depths 1, 0, 0 become the two zeros as they stood, then 1.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace mc
