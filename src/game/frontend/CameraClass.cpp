#include "game/frontend/CameraClass.h"

#include "platform/core/Clock.h"

namespace mc::game {

void CameraClass::describe(ClassBuilder<CameraClass>& c) { c.field("target", &CameraClass::target); }

void CameraClass::onStart() { object().setPosition(need(target, 0).position() + temp); }

void CameraClass::onUpdate() {
    object().lookAt(need(target, 0).position());
    // Each step is along the tangent, so the circle widens a little every frame.
    object().translate(Vec3(1.0f, 0.0f, 0.0f) * clock().deltaTime() * speed, Space::Self);
}

}  // namespace mc::game
