#include "platform/physics/SphereContact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace mc::phys {

namespace {

constexpr float kTiny = 1e-12f;

SphereDistance sphereToBox(glm::vec3 centre, float radius, const btBoxShape& box, const btTransform& pose) {
    // Bullet rounds a box's edges by its margin: a smaller box grown by the margin all round.
    const glm::vec3 half = toGlm(box.getHalfExtentsWithoutMargin());
    const float margin = box.getMargin();
    const glm::vec3 local = toGlm(pose.invXform(toBt(centre)));
    glm::vec3 nearest = glm::clamp(local, -half, half);
    glm::vec3 localNormal = local - nearest;
    float gap;
    const float length2 = glm::dot(localNormal, localNormal);
    if (length2 > FLT_EPSILON) {
        gap = std::sqrt(length2);
        localNormal /= gap;
    } else {
        // The centre is inside the inner box: out through its nearest face (the first of equals).
        float least = 0.0f;
        bool any = false;
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {1.0f, -1.0f}) {
                const float depth = half[axis] - side * local[axis];
                if (any && !(depth < least)) continue;
                any = true;
                least = depth;
                nearest = local;
                nearest[axis] = side * half[axis];
                localNormal = glm::vec3(0.0f);
                localNormal[axis] = side;
            }
        }
        gap = -least;
    }
    SphereDistance d;
    d.normal = toGlm(pose.getBasis() * toBt(localNormal));
    d.onShape = toGlm(pose * toBt(nearest + localNormal * margin));
    d.onSphere = centre - d.normal * radius;
    d.distance = gap - margin - radius;
    return d;
}

/// Sphere to a ball around `point` (a sphere's centre or a capsule's nearest axis point).
SphereDistance sphereToBall(glm::vec3 centre, float radius, glm::vec3 point, float pointRadius) {
    const glm::vec3 away = centre - point;
    const float length = glm::length(away);
    SphereDistance d;
    d.normal = length > kTiny ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    d.onShape = point + d.normal * pointRadius;
    d.onSphere = centre - d.normal * radius;
    d.distance = length - radius - pointRadius;
    return d;
}

}  // namespace

std::optional<SphereDistance> sphereDistance(glm::vec3 centre, float radius, const btCollisionShape& shape,
                                             const btTransform& pose) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return sphereToBox(centre, radius, static_cast<const btBoxShape&>(shape), pose);
        case SPHERE_SHAPE_PROXYTYPE:
            return sphereToBall(centre, radius, toGlm(pose.getOrigin()),
                                static_cast<const btSphereShape&>(shape).getRadius());
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float half = capsule.getHalfHeight();
            const int up = capsule.getUpAxis();
            glm::vec3 local = toGlm(pose.invXform(toBt(centre)));
            glm::vec3 axisPoint(0.0f);
            axisPoint[up] = std::clamp(local[up], -half, half);
            return sphereToBall(centre, radius, toGlm(pose * toBt(axisPoint)), capsule.getRadius());
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            std::optional<SphereDistance> nearest;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const auto d = sphereDistance(centre, radius, *compound.getChildShape(i), pose * compound.getChildTransform(i));
                if (d && (!nearest || d->distance < nearest->distance)) nearest = d;
            }
            return nearest;
        }
        default:
            return std::nullopt;
    }
}

std::optional<float> segmentMeetsBall(glm::vec3 from, glm::vec3 to, glm::vec3 centre, float radius) {
    const glm::vec3 start = from - centre;
    const float c = glm::dot(start, start) - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const glm::vec3 path = to - from;
    const float a = glm::dot(path, path);
    const float b = glm::dot(start, path);
    if (a < kTiny || b >= 0.0f) return std::nullopt;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return std::nullopt;
    return std::max(t, 0.0f);
}

}  // namespace mc::phys
