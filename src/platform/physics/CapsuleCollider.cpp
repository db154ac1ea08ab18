/*
 * The larger horizontal scale keeps the capsule round: scale (2, 3, 1) turns radius 0.5 and height
 * 2 into 1 and 6.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace mc {

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCollider(c);
    c.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

ShapeSettings CapsuleCollider::shape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    return ShapeSettings::capsule(radius * std::max(s.x, s.z), height * s.y, center * scale);
}

}  // namespace mc
