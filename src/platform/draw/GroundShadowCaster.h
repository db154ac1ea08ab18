#pragma once
// The soft shadow under a body: where the ground lies below it, found by a downward ray through the
// physics world, and how dark and wide the shadow is for the body's height above that ground.
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace mc {

class PhysicsWorld;

/// Casts the ground shadow of one body. Keeps the last ground it found, so a body that stays
/// over the same spot asks the physics world again only when it has moved.
class GroundShadowCaster {
  public:
    /// Heights above the ground over which a shadow fades out, world units.
    static constexpr float kFadeHeight = 10.0f;
    /// How dark a shadow is under a body standing on the ground, 0..1.
    static constexpr float kDarkness = 0.55f;
    /// How much wider than the body's footprint its shadow is, so that its soft rim shows round it.
    static constexpr float kSpread = 1.4f;
    /// How far a body moves across the ground before its ground is looked up again, world units.
    static constexpr float kProbeStep = 0.2f;

    /// The shadow of a body whose box in its own space is `localMin`..`localMax` (y up), placed in
    /// the world by `toWorld`, on the ground that `physics` finds below it; the ellipse is
    /// `kSpread` × `scale` times the box's footprint. False when no ground lies within `kFadeHeight` below
    /// the body.
    bool cast(const PhysicsWorld& physics, const Mat4& toWorld, Vec3 localMin, Vec3 localMax, float scale,
              GroundShadow& out);

    /// The shadow for a body whose lowest point is `height` above the ground: `kDarkness` on the
    /// ground, none from `kFadeHeight` up, and a little wider as it rises.
    static GroundShadow faded(Vec3 groundCentre, Vec2 size, Vec2 along, float height);

    /// The height (world y) of the ground under `feet` within `kFadeHeight`, never above the feet,
    /// whatever collider the feet stand in; nothing when there is none.
    static std::optional<float> groundBelow(const PhysicsWorld& physics, Vec3 feet);

  private:
    bool known_ = false;  // `groundY_` holds for a probe at `probedAt_`
    bool found_ = false;  // the probe met ground
    Vec2 probedAt_{0.0f};
    float groundY_ = 0.0f;
    float probedFromY_ = 0.0f;  // the lowest point of the body when it probed
};

}  // namespace mc
