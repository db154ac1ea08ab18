#pragma once
// Small builders shared by the physics tests.
#include "platform/physics/PhysicsWorld.h"

namespace mc::test {

inline BodySettings staticBox(glm::vec3 position, glm::vec3 halfExtents, std::uint64_t user = 0) {
    BodySettings s;
    s.shapes.push_back(ShapeSettings::box(halfExtents));
    s.position = position;
    s.user = user;
    return s;
}

inline BodySettings dynamicSphere(glm::vec3 position, float radius, float mass = 1.0f, std::uint64_t user = 0) {
    BodySettings s;
    s.shapes.push_back(ShapeSettings::sphere(radius));
    s.position = position;
    s.mass = mass;
    s.user = user;
    return s;
}

inline BodySettings dynamicBox(glm::vec3 position, glm::vec3 halfExtents, float mass = 1.0f, std::uint64_t user = 0) {
    BodySettings s = staticBox(position, halfExtents, user);
    s.mass = mass;
    return s;
}

inline BodySettings triggerBox(glm::vec3 position, glm::vec3 halfExtents, std::uint64_t user = 0) {
    BodySettings s = staticBox(position, halfExtents, user);
    s.trigger = true;
    return s;
}

/// A floor whose top face is at y = 0.
inline BodySettings floorBox(float halfSize = 50.0f) {
    return staticBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(halfSize, 0.5f, halfSize), 1000);
}

/// A standing capsule 2 high and 0.5 wide whose bottom is at the position.
inline MoverSettings standingMover(glm::vec3 position, std::uint64_t user = 0) {
    MoverSettings s;
    s.position = position;
    s.centre = glm::vec3(0.0f, 1.0f, 0.0f);
    s.radius = 0.5f;
    s.height = 2.0f;
    s.user = user;
    return s;
}

}  // namespace mc::test
