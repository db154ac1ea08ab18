/*
 * Measures signed distances between a sphere and Bullet shapes without keeping any state.
 * `sphereDistance` picks the test by shape type: boxes clamp the centre in their own frame,
 * spheres and capsules both reduce to a ball around one point, and compounds recurse into their
 * children. `segmentMeetsBall` stands apart and solves a quadratic for a moving point.
 */
#include "platform/physics/SphereContact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace mc::phys {

namespace {

// Both follow Bullet's own sphere-box and sphere-sphere tests step by step, in its own vector
// arithmetic, so that a sphere touching a face exactly is judged as Bullet judges it.
SphereDistance sphereToBox(glm::vec3 centre, float radius, const btBoxShape& box, const btTransform& pose) {
    // Bullet rounds a box's edges by its margin: a smaller box grown by the margin all round.
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    // In the box's frame the nearest point is a clamp per axis. `invXform` inverts by transposing
    // the basis, so `pose` must be a pure rotation and translation.
    const btVector3 local = pose.invXform(toBt(centre));
    btVector3 nearest = local;
    for (int axis = 0; axis < 3; ++axis)
        nearest[axis] = btMax(-half[axis], btMin(half[axis], nearest[axis]));
    btVector3 normal = local - nearest;
    btScalar gap;
    // With the centre inside, clamping changes nothing and `normal` has no length to divide by, so
    // a face has to supply the direction.
    if (normal.length2() <= SIMD_EPSILON * SIMD_EPSILON) {
        // The centre is inside the inner box: out through its nearest face (the first of equals).
        btScalar least = 0;
        for (int axis = 0; axis < 3; ++axis) {
            for (const btScalar side : {btScalar(1), btScalar(-1)}) {
                const btScalar depth = half[axis] - side * local[axis];
                // The +X face is taken unconditionally because `least` starts at 0; later faces
                // must be strictly nearer. With half extents (1, 2, 3) and the centre at (0.5, 0,
                // 0), +X wins at depth 0.5 and `gap` becomes -0.5.
                if (axis > 0 || side < 0)
                    if (!(depth < least)) continue;
                least = depth;
                nearest = local;
                nearest[axis] = side * half[axis];
                normal.setZero();
                normal[axis] = side;
            }
        }
        gap = -least;
    } else {
        gap = normal.length();
        normal /= gap;
    }
    SphereDistance d;
    d.normal = toGlm(pose.getBasis() * normal);
    // The margin is added along the normal to reach the rounded surface, and `distance` subtracts
    // it too: gap 1, radius 0.5 and margin 0.04 give 0.46. Points take the whole pose, the normal
    // only its rotation.
    d.onShape = toGlm(pose(nearest + normal * margin));
    d.onSphere = centre - d.normal * radius;
    d.distance = gap - (radius + margin);
    return d;
}

/// Sphere to a ball around `point` (a sphere's centre or a capsule's nearest axis point).
SphereDistance sphereToBall(glm::vec3 centre, float radius, const btVector3& point, float pointRadius) {
    const btVector3 away = toBt(centre) - point;
    const btScalar length = away.length();
    SphereDistance d;
    // Coinciding centres have no direction, so up is used; this also avoids dividing by zero.
    d.normal = length > SIMD_EPSILON ? toGlm(away / length) : glm::vec3(0.0f, 1.0f, 0.0f);
    d.onShape = toGlm(point) + d.normal * pointRadius;
    d.onSphere = centre - d.normal * radius;
    d.distance = length - (radius + pointRadius);
    return d;
}

}  // namespace

std::optional<SphereDistance> sphereDistance(glm::vec3 centre, float radius, const btCollisionShape& shape,
                                             const btTransform& pose) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return sphereToBox(centre, radius, static_cast<const btBoxShape&>(shape), pose);
        case SPHERE_SHAPE_PROXYTYPE:
            return sphereToBall(centre, radius, pose.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius());
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float half = capsule.getHalfHeight();
            const int up = capsule.getUpAxis();
            glm::vec3 local = toGlm(pose.invXform(toBt(centre)));
            glm::vec3 axisPoint(0.0f);
            // Clamping to the axis segment covers caps and side alike: with `half` 1, a local
            // height of 3 measures from the end at 1, and 0.5 measures from 0.5.
            axisPoint[up] = std::clamp(local[up], -half, half);
            return sphereToBall(centre, radius, pose * toBt(axisPoint), capsule.getRadius());
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            std::optional<SphereDistance> nearest;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const auto d = sphereDistance(centre, radius, *compound.getChildShape(i), pose * compound.getChildTransform(i));
                // Children of unsupported kinds are skipped, and on equal distances the earlier
                // child stays. The result is empty if no child could be measured.
                if (d && (!nearest || d->distance < nearest->distance)) nearest = d;
            }
            return nearest;
        }
        default:
            return std::nullopt;
    }
}

// Solves a·t² + 2b·t + c = 0 for the earlier root. From (-3, 0, 0) to (1, 0, 0) against a unit
// ball at the origin, a = 16, b = -12, c = 8 and `disc` = 16, so t = (12 - 4) / 16 = 0.5, the
// point x = -1.
std::optional<float> segmentMeetsBall(glm::vec3 from, glm::vec3 to, glm::vec3 centre, float radius) {
    const glm::vec3 start = from - centre;
    const float c = glm::dot(start, start) - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const glm::vec3 path = to - from;
    const float a = glm::dot(path, path);
    const float b = glm::dot(start, path);
    // A start outside the ball that does not head towards it cannot meet it, and a path of almost
    // no length would make the division by `a` meaningless.
    if (a < 1e-12f || b >= 0.0f) return std::nullopt;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return std::nullopt;
    return std::max(t, 0.0f);
}

}  // namespace mc::phys
