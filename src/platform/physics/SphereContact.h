#pragma once
// Exact distances between a sphere and the shapes the physics world builds (boxes, spheres,
// capsules along Y, compounds of them), for the small triggers that the world tests itself
// instead of handing them to Bullet's broadphase and narrowphase. For the world's own sources.
#include <optional>

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

namespace mc::phys {

/// The nearest points of a sphere and a shape.
struct SphereDistance {
    float distance = 0.0f;   ///< between the surfaces, world units; negative: the depth of overlap
    glm::vec3 onSphere{0.0f};  ///< the sphere's surface point nearest the shape (deepest when inside)
    glm::vec3 onShape{0.0f};   ///< the shape's surface point nearest the sphere
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit, from the shape towards the sphere
};

/// The distance from a sphere (`centre`, `radius`) to `shape` placed at `pose`, or nothing for a
/// shape of another kind (or an empty one). A compound gives its nearest child.
std::optional<SphereDistance> sphereDistance(glm::vec3 centre, float radius, const btCollisionShape& shape,
                                             const btTransform& pose);

/// The fraction 0..1 along `from`..`to` where a point first meets the ball (`centre`, `radius`),
/// or nothing when it misses; 0 when it starts inside.
std::optional<float> segmentMeetsBall(glm::vec3 from, glm::vec3 to, glm::vec3 centre, float radius);

}  // namespace mc::phys
