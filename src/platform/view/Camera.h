#pragma once
// A camera on a scene object: it looks along its object's forward axis from its object's world
// position and converts points between the world, its viewport and the screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderList.h"

namespace mc {

class Stage;

/// A camera component. Drawn while enabled and its object active, in order of `depth`.
class Camera : public Component {
public:
    static void describe(ClassBuilder<Camera>& c);

    // Fields set by the scene.
    float fieldOfView = 60.0f;                    ///< vertical field of view in degrees
    float nearClip = 0.3f;                        ///< near plane, world units in front of it
    float farClip = 1000.0f;                      ///< far plane, world units in front of it
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};        ///< x, y, width, height as fractions 0..1 of the screen
    float depth = 0.0f;                           ///< draw order: lower depths draw first
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< the plain colour its rectangle starts with
    bool sky = true;                              ///< start with a sky gradient instead of `clearColor`
    bool grayscale = false;                       ///< show its picture in grey (full-screen effect)
    bool orthographic = false;                    ///< parallel projection instead of perspective
    float orthographicSize = 5.0f;                ///< half the view height in world units (orthographic)

    /// The view from the object's world pose now, for the world's current screen size.
    CameraView view() const;
    /// World point to viewport (x, y 0..1 across its view; z world units in front of it).
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// Viewport point (z = depth in world units) to the world point it shows.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    /// World point to screen pixels from the bottom-left (z world units in front of it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// Screen pixels (z = depth in world units) to the world point they show.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// The ray from the near plane through screen pixel `screen`.
    CameraView::Ray screenPointToRay(Vec2 screen) const;

    /// True while it draws: enabled, on an object active in the hierarchy.
    bool drawn() const { return isActiveAndEnabled(); }
    /// What the renderer needs of it for this frame.
    RenderCamera renderCamera() const;
    /// Every camera that draws this frame, lowest depth first (ties in creation order); borrowed.
    static std::vector<Camera*> drawOrder(const Stage& world);
};

}  // namespace mc
