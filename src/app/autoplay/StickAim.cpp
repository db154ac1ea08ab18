/*
 * Turns a wanted change of heading into a position for the joystick's knob, walking forward or
 * backing away.
 */
#include "app/autoplay/StickAim.h"

#include <algorithm>
#include <cmath>

namespace mc::app {

float StickAim::bearing(Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

float StickAim::wrap(float degrees) {
    // `fmod` keeps the sign of its input: -190 gives -10, which becomes 350 and then 170.
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

float StickAim::turnTowards(Vec3 forward, Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    if (glm::length(d) < 1e-4f) return 0.0f;
    return wrap(bearing(Vec3(d.x, 0.0f, d.y)) - bearing(forward));
}

Vec2 StickAim::deflectionFor(float degreesThisFrame) const {
    // At the defaults a turn saturates at 35 * 0.047 = 1.645 degrees a frame, so larger turns take
    // several frames.
    const float x = std::clamp(degreesThisFrame / (degreesPerUnit * speed), -radius, radius);
    return {x, std::sqrt(std::max(0.0f, radius * radius - x * x))};
}

Vec2 StickAim::backwardDeflectionFor(float degreesThisFrame) const {
    // Backward needs a deflection under 0.04 with the knob 0.027 or more below its rest.
    constexpr float kPull = 0.035f, kSide = 0.0175f, kBackSpeed = -0.5f;
    return {std::clamp(degreesThisFrame / (degreesPerUnit * kBackSpeed), -kSide, kSide), -kPull};
}

}  // namespace mc::app
