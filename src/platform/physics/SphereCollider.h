#pragma once
// A sphere-shaped collider.
#include "platform/physics/Collider.h"

namespace mc {

/// A sphere on its object; the largest axis of the object's scale sizes it.
class SphereCollider : public Collider {
public:
    static void describe(ClassBuilder<SphereCollider>& c);

    float radius = 0.5f;  ///< local units

    /// The sphere of `radius` × the largest scale axis, at `center` × `scale`.
    ShapeSettings shape(Vec3 scale) const override;
};

}  // namespace mc
