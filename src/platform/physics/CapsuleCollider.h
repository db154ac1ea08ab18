#pragma once
// A capsule-shaped collider standing along its object's local Y axis.
#include "platform/physics/Collider.h"

namespace mc {

/// A capsule along the object's local Y; the Y scale sizes its height, the larger of X and Z its radius.
class CapsuleCollider : public Collider {
public:
    static void describe(ClassBuilder<CapsuleCollider>& c);

    float radius = 0.5f;  ///< local units
    float height = 2.0f;  ///< total height with both caps, local units (at least twice the radius)

    /// The capsule sized by `scale`, at `center` × `scale`.
    ShapeSettings shape(Vec3 scale) const override;
};

}  // namespace mc
