/*
 * Converts points between world, viewport and screen space around one shared measure,
 * halfExtentAt, which gives half the visible width and height at a depth. The world and viewport
 * conversions divide or multiply by it, and the screen conversions and rays are composed from
 * those. Results are computed afresh from the fields, so a changed field takes effect on the next
 * call.
 */
#include "platform/render/CameraView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace mc {

float CameraView::aspect() const {
    const float w = screenSize.x * viewport.w;
    const float h = screenSize.y * viewport.h;
    // An empty rectangle draws nothing; 1 keeps the conversions finite for it.
    return (w > 0.0f && h > 0.0f) ? w / h : 1.0f;
}

Vec3 CameraView::forward() const {
    return rotation * kForward;
}

Mat4 CameraView::viewMatrix() const {
    // The conjugate inverts a quaternion only while it has unit length, so rotation must stay
    // normalised. The translation applies first, then the turn.
    return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1.0f), -position);
}

Mat4 CameraView::projectionMatrix() const {
    if (orthographic) {
        const float hw = orthographicSize * aspect();
        return glm::orthoLH_NO(-hw, hw, -orthographicSize, orthographicSize, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Mat4 CameraView::viewProjectionMatrix() const {
    return projectionMatrix() * viewMatrix();
}

Vec2 CameraView::halfExtentAt(float depth) const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    // The view widens linearly with depth: at 60 degrees and depth 10 the half height is tan(30°)
    // * 10, about 5.77.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
    return {halfHeight * aspect(), halfHeight};
}

Vec3 CameraView::worldToViewport(Vec3 world) const {
    const Vec3 local = glm::conjugate(rotation) * (world - position);
    const Vec2 half = halfExtentAt(local.z);
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vec3 CameraView::viewportToWorld(Vec3 v) const {
    const Vec2 half = halfExtentAt(v.z);
    const Vec3 local{(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z};
    return position + rotation * local;
}

Vec3 CameraView::screenToViewport(Vec3 s) const {
    return {(s.x / screenSize.x - viewport.x) / viewport.w, (s.y / screenSize.y - viewport.y) / viewport.h,
            s.z};
}

Vec3 CameraView::viewportToScreen(Vec3 v) const {
    return {(viewport.x + v.x * viewport.w) * screenSize.x, (viewport.y + v.y * viewport.h) * screenSize.y,
            v.z};
}

Vec3 CameraView::worldToScreen(Vec3 world) const {
    return viewportToScreen(worldToViewport(world));
}

Vec3 CameraView::screenToWorld(Vec3 screen) const {
    return viewportToWorld(screenToViewport(screen));
}

CameraView::Ray CameraView::viewportToRay(Vec2 v) const {
    const Vec3 origin = viewportToWorld({v, nearClip});
    // Orthographic rays all run parallel to the forward axis; perspective rays fan out from
    // position, so the near-plane point minus position gives their direction.
    if (orthographic) return {origin, forward()};
    return {origin, glm::normalize(origin - position)};
}

CameraView::Ray CameraView::screenToRay(Vec2 screen) const {
    return viewportToRay(Vec2(screenToViewport({screen, 0.0f})));
}

}  // namespace mc
