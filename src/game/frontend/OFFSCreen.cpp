#include "game/frontend/OFFSCreen.h"

#include "game/frontend/MainmenuScript.h"

namespace mc::game {

namespace {

constexpr float kFarDistance = 180.0f;
const Vec3 kAboveParent{0.0f, 46.0f, 0.0f};

// 0..1; a viewport value that is not a number (a point at the camera's own eye) counts as 0, so
// a marker pinned at zero depth stays put instead of jumping away.
float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

void OFFSCreen::describe(ClassBuilder<OFFSCreen>& c) {
    c.field("cam", &OFFSCreen::cam).field("target", &OFFSCreen::target).field("PlayerQuad", &OFFSCreen::PlayerQuad);
}

void OFFSCreen::onStart() { PlayerQuad = &need(target, MainmenuScript::MorvikINT); }

void OFFSCreen::onUpdate() {
    const int form = MainmenuScript::MorvikINT;
    PlayerQuad = &need(target, form);
    Object& marker = object();
    if (distance(need(PlayerQuad).position(), marker.position()) > kFarDistance) {
        const Camera& camera = need(cam, form);
        const Vec3 v = camera.worldToViewportPoint(marker.position());
        marker.setPosition(camera.viewportToWorldPoint(Vec3(clamp01(v.x), clamp01(v.y), clamp01(v.z))));
    } else {
        marker.setLocalPosition(kAboveParent);
    }
}

}  // namespace mc::game
