#include "game/frontend/CameraRig.h"

#include <cmath>

#include "game/frontend/Rotation.h"

namespace mc::game {

void CameraRig::describe(ClassBuilder<CameraRig>& c) { c.field("body", &CameraRig::body); }

void CameraRig::onStart() { follow(); }

void CameraRig::onLateUpdate() { follow(); }

void CameraRig::follow() {
    Object& b = need(body);
    object().setPosition(b.position());
    const Rotation* spin = b.get<Rotation>();
    if (spin && spin->enabled()) return;
    // Only the heading about the vertical: a body that tips or rolls does not tip the view.
    const Vec3 f = b.forward();
    if (std::abs(f.x) + std::abs(f.z) < 1e-6f) return;
    object().setRotation(glm::angleAxis(std::atan2(f.x, f.z), kUp));
}

}  // namespace mc::game
