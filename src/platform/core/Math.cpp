/*
 * Converts between Euler angles, quaternions and directions, and steps values towards a target.
 * eulerToQuat and quatToEuler rely on the same z, x, y order, so changing one alone breaks the
 * round trip.
 */
#include "platform/core/Math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace mc {

Quat eulerToQuat(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
    const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
    return glm::normalize(qy * qx * qz);
}

Vec3 quatToEuler(Quat q) {
    // The matrix of y * x * z; read x from its [2][1] term and y, z from their neighbours.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the term just past 1, where asin gives NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about practically the same
        // axis, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3{x, y, z});
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        // fmod keeps the sign, so -90 becomes 270 here.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    }
    return deg;
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    const Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right axis.
        r = glm::cross(Vec3{0, 0, 1}, f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{1, 0, 0}, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat slerpClamped(Quat a, Quat b, float t) { return glm::slerp(a, b, glm::clamp(t, 0.0f, 1.0f)); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test keeps the division below from running when maxDistance is negative and the
    // points coincide.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace mc
