#pragma once
// One camera's view of the world: where it stands, how wide it sees and which part of the screen it
// fills. Converts between world points, viewport points (0..1 across the camera's own rectangle,
// from the bottom-left) and screen pixels (from the bottom-left of the screen).
#include "platform/core/Math.h"

namespace mc {

/// A part of the screen as fractions 0..1 of its width and height, from the bottom-left.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
};

/// A camera looking along its own +Z with its own +Y up. Plain data; the methods only compute.
struct CameraView {
    /// A half-line from `origin` along the unit vector `direction`, in world units.
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{kForward};
    };

    Vec3 position{0.0f};               ///< world position
    Quat rotation{1, 0, 0, 0};         ///< world rotation
    float fieldOfView = 60.0f;         ///< vertical field of view in degrees (perspective)
    float nearClip = 0.3f;             ///< near plane, world units in front of the camera
    float farClip = 1000.0f;           ///< far plane, world units in front of the camera
    bool orthographic = false;         ///< parallel projection instead of perspective
    float orthographicSize = 5.0f;     ///< half the view height in world units (orthographic)
    ViewportRect viewport;             ///< the part of the screen this camera fills
    Vec2 screenSize{1280.0f, 720.0f};  ///< whole screen in pixels

    /// Width over height of the camera's rectangle in pixels.
    float aspect() const;
    /// The camera's forward (+Z) axis in world space.
    Vec3 forward() const;
    /// World to camera space: +X right, +Y up, +Z forward (left-handed, as the world).
    Mat4 viewMatrix() const;
    /// Camera space to GL clip space (depth -1 at the near plane, +1 at the far plane).
    Mat4 projectionMatrix() const;
    /// `projectionMatrix() * viewMatrix()`.
    Mat4 viewProjectionMatrix() const;

    /// World point to (x, y) 0..1 across the camera's view and z = world units in front of it
    /// along its forward axis (negative behind it).
    Vec3 worldToViewport(Vec3 world) const;
    /// The world point at depth `viewport.z` in front of the camera seen through viewport point
    /// (`viewport.x`, `viewport.y`); the inverse of `worldToViewport`.
    Vec3 viewportToWorld(Vec3 viewport) const;
    /// World point to screen pixels from the bottom-left, z as in `worldToViewport`.
    Vec3 worldToScreen(Vec3 world) const;
    /// Screen pixels (z = depth in world units) back to the world point; inverse of `worldToScreen`.
    Vec3 screenToWorld(Vec3 screen) const;
    /// Screen pixels to viewport coordinates of this camera (z passes through).
    Vec3 screenToViewport(Vec3 screen) const;
    /// Viewport coordinates of this camera to screen pixels (z passes through).
    Vec3 viewportToScreen(Vec3 viewport) const;
    /// The ray from the near plane through screen pixel `screen`, for picking.
    Ray screenToRay(Vec2 screen) const;
    /// The ray from the near plane through viewport point `viewport`.
    Ray viewportToRay(Vec2 viewport) const;

  private:
    /// Half the view's width and height in camera space at depth `depth`.
    Vec2 halfExtentAt(float depth) const;
};

}  // namespace mc
