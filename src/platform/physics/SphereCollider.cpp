/*
 * Turns a sphere's local radius and centre into shape settings for a scaled object.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace mc {

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCollider(c);
    c.field("radius", &SphereCollider::radius);
}

ShapeSettings SphereCollider::shape(Vec3 scale) const {
    // Scale (-2, 1, 1) turns radius 0.5 into 1, while `center` keeps the sign and is mirrored.
    const Vec3 s = glm::abs(scale);
    return ShapeSettings::sphere(radius * std::max({s.x, s.y, s.z}), center * scale);
}

}  // namespace mc
