#include "game/actors/People.h"

#include "platform/core/Clock.h"

namespace mc::game {

namespace {
/// Length of the beat along the parent's x axis, world units.
constexpr float kBeat = 4.89f;
/// The near end counts from this far beyond the start, world units.
constexpr float kNearEnd = 0.1f;
/// Each turn, degrees about its own up axis: a hair short of about-face.
constexpr float kTurn = 179.9f;
}  // namespace

void People::describe(ClassBuilder<People>& c) { c.field("speed", &People::speed); }

void People::onStart() { newcal = object().localPosition().x; }

void People::onUpdate() {
    Object& self = object();
    self.translate(Vec3(0.0f, 0.0f, speed * clock().deltaTime()), Space::Self);
    const float x = self.localPosition().x;
    if (x >= newcal + kBeat) {
        self.rotate(Vec3(0.0f, kTurn, 0.0f), Space::Self);
        xyz = true;
    } else if (xyz && x <= newcal + kNearEnd) {
        self.rotate(Vec3(0.0f, kTurn, 0.0f), Space::Self);
    }
}

}  // namespace mc::game
