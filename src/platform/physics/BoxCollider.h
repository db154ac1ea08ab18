#pragma once
// A box-shaped collider: the cube primitive's collider.
#include "platform/physics/Collider.h"

namespace mc {

/// A box on its object, turned with the object and sized by its scale.
class BoxCollider : public Collider {
public:
    static void describe(ClassBuilder<BoxCollider>& c);

    Vec3 size{1.0f};  ///< edge lengths along the object's local axes, local units

    /// The box with half of `size` × `scale` as half extents, at `center` × `scale`.
    ShapeSettings shape(Vec3 scale) const override;
};

}  // namespace mc
