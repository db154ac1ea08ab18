#include "game/frontend/CameraRig.h"

#include <cmath>

#include "game/frontend/Rotation.h"
#include "platform/core/Clock.h"

namespace mc::game {

void CameraRig::describe(ClassBuilder<CameraRig>& c) {
    c.field("body", &CameraRig::body).field("turnSeconds", &CameraRig::turnSeconds);
}

void CameraRig::onStart() { follow(true); }

void CameraRig::onLateUpdate() { follow(false); }

void CameraRig::follow(bool snap) {
    Object& b = need(body);
    object().setPosition(b.position());
    const Rotation* spin = b.get<Rotation>();
    if (spin && spin->enabled()) return;
    // Only the heading about the vertical: a body that tips or rolls does not tip the view.
    const Vec3 f = b.forward();
    if (std::abs(f.x) + std::abs(f.z) < 1e-6f) return;
    const Quat heading = glm::angleAxis(std::atan2(f.x, f.z), kUp);
    if (snap || !(turnSeconds > 0.0f)) {
        object().setRotation(heading);
        return;
    }
    // Eased by the same share per second at any frame rate; the rig stays level, turning about up.
    const float share = 1.0f - std::exp(-clock().deltaTime() / turnSeconds);
    const Vec3 now = object().forward();
    const float from = std::atan2(now.x, now.z);
    float turn = std::atan2(f.x, f.z) - from;
    turn = std::remainder(turn, 2.0f * glm::pi<float>());
    object().setRotation(glm::angleAxis(from + turn * share, kUp));
}

}  // namespace mc::game
