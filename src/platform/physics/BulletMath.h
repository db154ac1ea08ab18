#pragma once
// Conversions between glm and Bullet's maths types, for the physics world's own sources only.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mc::phys {

/// glm vector to Bullet.
inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
/// Bullet vector to glm.
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
/// glm rotation to Bullet.
inline btQuaternion toBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
/// Bullet rotation to glm.
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
/// A rigid transform from a position and a rotation.
inline btTransform toBt(glm::vec3 position, glm::quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace mc::phys
