/*
 * Projects a world point for each follow canvas, moves its children's anchors there and switches
 * the canvas to match. `placeAll` chooses the view, or null when no camera can show the canvas,
 * and `place` applies it to one canvas. The top camera's view is shared, while a canvas with its
 * own camera gets a view worked out for it.
 */
#include "platform/draw/FollowCanvas.h"

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/view/Camera.h"

namespace mc {

namespace {

bool coversScreen(const Camera& c) { return c.viewport == Vec4(0.0f, 0.0f, 1.0f, 1.0f); }

/// The drawn full-screen camera drawn last (highest depth, later creation on ties), or null.
const Camera* topCamera(const Stage& world) {
    const Camera* top = nullptr;
    for (const Camera* c : world.findAll<Camera>()) {
        if (!c->drawn() || !coversScreen(*c)) continue;
        // `findAll` lists cameras in creation order, so `>=` lets the later one win a tie.
        if (!top || c->depth >= top->depth) top = c;
    }
    return top;
}

}  // namespace

void FollowCanvas::describe(ClassBuilder<FollowCanvas>& c) {
    c.field("worldOffset", &FollowCanvas::worldOffset).field("camera", &FollowCanvas::camera);
}

void FollowCanvas::placeAll(Stage& world) {
    const std::vector<FollowCanvas*>& all = world.findAll<FollowCanvas>();
    if (all.empty()) return;
    // The view of the top camera is worked out once for all the canvases that look through it.
    const Camera* top = topCamera(world);
    const CameraView topView = top ? top->view() : CameraView{};
    const int w = world.input().screenWidth();
    const int h = world.input().screenHeight();
    for (std::size_t i = 0; i < all.size(); ++i) {
        FollowCanvas& f = *all[i];
        if (!f.isActiveAndEnabled()) continue;
        if (!f.camera) {
            f.place(top ? &topView : nullptr, w, h);
        } else if (const Camera* chosen = f.camera.get(); chosen->drawn()) {
            const CameraView view = chosen->view();
            f.place(&view, w, h);
        } else {
            // A chosen camera that is not drawn hides the canvas; it does not fall back to the top
            // camera.
            f.place(nullptr, w, h);
        }
    }
}

void FollowCanvas::place(const CameraView* through, int screenWidth, int screenHeight) {
    Canvas* canvas = object().get<Canvas>();
    if (!canvas) return;
    // Cleared first, so that a null view or an empty screen counts as off screen.
    onScreen_ = false;
    if (through && screenWidth > 0 && screenHeight > 0) {
        const Vec3 p = through->worldToScreen(object().position() + worldOffset);
        onScreen_ = p.z > through->nearClip;
        if (onScreen_) {
            // Anchors are fractions of the screen: x = 480 on a width of 1920 gives 0.25.
            const Vec2 anchor(p.x / static_cast<float>(screenWidth), p.y / static_cast<float>(screenHeight));
            for (Object* child : object().children())
                if (UiRect* r = child->get<UiRect>()) r->anchor = anchor;
        }
    }
    // Compared with the canvas's own switch, not the last result, so a change made elsewhere is
    // overridden.
    if (canvas->enabled() != onScreen_) canvas->setEnabled(onScreen_);
}

}  // namespace mc
