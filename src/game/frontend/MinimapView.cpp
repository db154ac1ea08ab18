/*
 * Moves the camera above the current form's body and fits its picture to the frame's rectangle,
 * once at the start and then in every late update, so body movement, form changes and screen size
 * changes are all followed.
 */
#include "game/frontend/MinimapView.h"

#include "game/frontend/MainmenuScript.h"
#include "platform/world/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"

namespace mc::game {

void MinimapView::describe(ClassBuilder<MinimapView>& c) {
    c.field("target", &MinimapView::target).field("frame", &MinimapView::frame).field("height", &MinimapView::height);
}

void MinimapView::onStart() { follow(); }

void MinimapView::onLateUpdate() { follow(); }

void MinimapView::follow() {
    const Object& body = need(target, MainmenuScript::MorvikINT);
    object().setPosition(body.position() + kUp * height);
    // The frame is laid out in pixels; the camera's viewport is a fraction of the screen.
    const ScreenRect r = world().ui().rectOf(need(frame));
    const float w = static_cast<float>(input().screenWidth());
    const float h = static_cast<float>(input().screenHeight());
    // A screen without size would mean dividing by zero. The camera has already moved by then and
    // keeps its earlier viewport.
    if (w <= 0.0f || h <= 0.0f) return;
    // A frame 200 pixels wide on a screen of 1000 gives a viewport width of 0.2.
    part<Camera>(object()).viewport = Vec4(r.x / w, r.y / h, r.w / w, r.h / h);
}

}  // namespace mc::game
