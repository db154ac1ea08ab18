#pragma once
// A user-interface layer that hangs over a point of the world (a health bar over a head): it moves
// with the screen projection of its object and hides while that point is behind the camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"

namespace mc {

class Camera;
class Stage;
struct CameraView;

/// Goes on an object with a `Canvas`, placed in the world (a child of an enemy, say). Before each
/// frame is drawn, the direct children's `UiRect` anchors move to the screen point where the object's
/// world position (plus `worldOffset`) shows through the camera, so they keep their offsets around
/// it; while that point lies behind the camera's near plane, or no camera draws, the canvas is
/// switched off. It owns its canvas's switch while it is enabled.
class FollowCanvas : public Component {
public:
    static void describe(ClassBuilder<FollowCanvas>& c);

    /// Added to the object's world position, world units (height over the head, say).
    Vec3 worldOffset{0.0f};
    /// The camera it is seen through; empty: the drawn camera on top that covers the whole screen.
    Ref<Camera> camera;

    /// Places every enabled follow canvas of `world` for the frame about to be drawn; allocates
    /// nothing.
    static void placeAll(Stage& world);

    /// True when the last placement found the point in front of the camera.
    bool onScreen() const { return onScreen_; }

private:
    void place(const CameraView* through, int screenWidth, int screenHeight);

    bool onScreen_ = false;
};

}  // namespace mc
