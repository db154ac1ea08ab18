/*
 * Finds the ground under a body by ray and describes the shadow it drops there, wider and fainter
 * with height. `cast` remembers its last probe, hit or miss, and sends a new ray only when the
 * body has moved sideways or its height puts that result in doubt. That memory belongs to one
 * body, so a caster shared between several would mix up their ground.
 */
#include "platform/draw/GroundShadowCaster.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/PhysicsWorld.h"

namespace mc {

std::optional<float> GroundShadowCaster::groundBelow(const PhysicsWorld& physics, Vec3 feet) {
    // A ray that starts inside a collider meets it at once: the body's own collider round its
    // feet, or the ground it stands in. From inside, look again from just under the feet, where
    // only the ground can be.
    constexpr float kAbove = 0.02f, kUnder = 0.03f;
    const Vec3 to = feet - Vec3(0.0f, kFadeHeight, 0.0f);
    auto hit = physics.raycast(feet + Vec3(0.0f, kAbove, 0.0f), to);
    // Fraction times ray length is the distance travelled; under 0.005 means the ray began inside
    // a collider.
    if (hit && hit->fraction * (kFadeHeight + kAbove) < 0.005f)
        hit = physics.raycast(feet - Vec3(0.0f, kUnder, 0.0f), to);
    if (!hit) return std::nullopt;
    // The ray starts slightly above the feet, so a hit may lie higher than they do; the cap keeps
    // the ground at or below them.
    return std::min(hit->point.y, feet.y);
}

bool GroundShadowCaster::cast(const PhysicsWorld& physics, const Mat4& toWorld, Vec3 localMin, Vec3 localMax,
                              float scale, GroundShadow& out) {
    const Vec3 mid = 0.5f * (localMin + localMax);
    const Vec3 centre = Vec3(toWorld * Vec4(mid.x, mid.y, mid.z, 1.0f));
    const float bottom = Vec3(toWorld * Vec4(mid.x, localMin.y, mid.z, 1.0f)).y;
    const Vec2 at{centre.x, centre.z};
    const bool moved = glm::length(at - probedAt_) > kProbeStep;
    const bool sankBelowIt = found_ && bottom < groundY_ - 0.05f;
    // After a miss, a body now lower than at that probe may have ground within reach, so it looks
    // again.
    const bool roseOutOfReach = !found_ && bottom < probedFromY_;
    if (!known_ || moved || sankBelowIt || roseOutOfReach) {
        known_ = true;
        probedAt_ = at;
        probedFromY_ = bottom;
        const auto ground = groundBelow(physics, {centre.x, bottom, centre.z});
        found_ = ground.has_value();
        if (ground) groundY_ = *ground;
    }
    if (!found_) return false;
    const float height = std::max(bottom - groundY_, 0.0f);
    // At this height the darkness would be zero, so there is nothing to draw.
    if (height >= kFadeHeight) return false;

    const Vec3 axisX = Vec3(toWorld[0]), axisZ = Vec3(toWorld[2]);
    // Each side is scaled by the horizontal length of its axis, so a side that tilts upright casts
    // a shorter shadow.
    const Vec2 size = kSpread * scale *
                      Vec2((localMax.x - localMin.x) * glm::length(Vec2(axisX.x, axisX.z)),
                           (localMax.z - localMin.z) * glm::length(Vec2(axisZ.x, axisZ.z)));
    const Vec2 heading{axisZ.x, axisZ.z};
    const float len = glm::length(heading);
    // A forward axis pointing straight up or down has no heading to normalise, so a fixed
    // direction stands in.
    out = faded({centre.x, groundY_, centre.z}, size, len > 1e-6f ? heading / len : Vec2(0.0f, 1.0f), height);
    return true;
}

GroundShadow GroundShadowCaster::faded(Vec3 groundCentre, Vec2 size, Vec2 along, float height) {
    const float rise = std::clamp(height / kFadeHeight, 0.0f, 1.0f);
    GroundShadow s;
    s.centre = groundCentre;
    s.size = size * (1.0f + 0.4f * rise);
    s.along = along;
    const float left = 1.0f - rise;
    // Squared, so it fades fastest near the ground: at half of `kFadeHeight` the darkness is a
    // quarter of `kDarkness` and the size 1.2 times.
    s.darkness = kDarkness * left * left;
    return s;
}

}  // namespace mc
