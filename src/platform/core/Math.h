#pragma once
// Vector and rotation helpers shared by the engine and the behaviours.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Linear RGBA, each 0..1.
using Color = glm::vec4;

/// The world's up, right and forward axes.
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat eulerToQuat(Vec3 degrees);
/// Euler angles in degrees (each 0..360) that `eulerToQuat` turns back into `q`.
Vec3 quatToEuler(Quat q);
/// Rotation whose forward (+Z) points along `direction` with its up as close to `up` as possible.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);
/// Spherical interpolation between two rotations, `t` clamped to 0..1.
Quat slerpClamped(Quat a, Quat b, float t);
/// `current` moved towards `target` by at most `maxDistance`.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
/// Euclidean distance between two points.
float distance(Vec3 a, Vec3 b);

}  // namespace mc
