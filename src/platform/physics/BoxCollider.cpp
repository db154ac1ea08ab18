/*
 * A negative scale mirrors the centre, while the abs keeps the half extents from turning negative.
 */
#include "platform/physics/BoxCollider.h"

namespace mc {

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCollider(c);
    c.field("size", &BoxCollider::size);
}

ShapeSettings BoxCollider::shape(Vec3 scale) const {
    return ShapeSettings::box(glm::abs(size * scale) * 0.5f, center * scale);
}

}  // namespace mc
