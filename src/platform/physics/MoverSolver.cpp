#include "platform/physics/MoverSolver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObjects.h"

namespace mc::phys {

namespace {

constexpr int kMaxSlides = 4;           // sweeps per pass: enough for a corner and a crease
constexpr int kMaxPushes = 4;           // overlap pushes per move
constexpr float kMinMove = 1e-5f;       // shorter remainders are dropped (and never swept)
constexpr float kTouchNormalY = 0.05f;  // normals steeper than this touch below or above
constexpr float kMinApproach = 0.1f;    // bounds the back-off of grazing hits

/// True when `object` can block the mover `self`: a solid that is not the mover nor of its group.
bool blocks(const btCollisionObject* self, const btCollisionObject* object) {
    if (object == self || !object->hasContactResponse()) return false;
    const ColliderRecord* mine = recordOf(self);
    const ColliderRecord* theirs = recordOf(object);
    return !mine || !theirs || mayTouch(*mine, *theirs);
}

/// The closest solid that the sweep meets head-on, ignoring the mover itself, its group and triggers.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!blocks(self_, object)) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface the sweep leaves (it started touching it) does not stop it.
        if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* self_;
    btVector3 direction_;
};

/// The deepest solid contact of a probe capsule that is a skin wider than the mover.
struct ProbeCallback : btCollisionWorld::ContactResultCallback {
    ProbeCallback(const btCollisionObject* self, const btCollisionObject* probe)
        : self_(self), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!blocks(self_, object)) return false;
        return ContactResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance < deepest) {
            deepest = distance;
            // The normal points from the second object to the first: towards the probe when it is first.
            normal = first->getCollisionObject() == probe_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    const btCollisionObject* self_;
    const btCollisionObject* probe_;
    float deepest = 0.0f;
    btVector3 normal{0, 0, 0};
};

/// The objects whose broadphase boxes meet a box and that the sweep may hit, up to a fixed number.
struct Candidates : btBroadphaseAabbCallback {
    explicit Candidates(const SweepCallback& sweep) : sweep_(sweep) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!sweep_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        if (count == objects.size()) {
            overflowed = true;
            return false;
        }
        objects[count++] = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return true;
    }

    const SweepCallback& sweep_;
    std::array<btCollisionObject*, 64> objects{};
    std::size_t count = 0;
    bool overflowed = false;
};

void classify(glm::vec3 normal, MoveResult& result) {
    if (normal.y > kTouchNormalY) {
        result.grounded = true;
    } else if (normal.y < -kTouchNormalY) {
        result.above = true;
    } else {
        result.sides = true;
    }
}

}  // namespace

MoverSolver::MoverSolver(btCollisionWorld& world, MoverRecord& mover)
    : world_(world),
      mover_(mover),
      walkableCos_(std::cos(glm::radians(std::clamp(mover.slopeLimit, 0.0f, 90.0f)))) {}

MoveResult MoverSolver::move(glm::vec3 displacement) {
    MoveResult result;
    const glm::vec3 start = mover_.capsuleCentre();
    glm::vec3 centre = start;
    depenetrate(centre);
    if (displacement.y > 0.0f) slide(centre, glm::vec3(0.0f, displacement.y, 0.0f), Pass::Up, result);
    slide(centre, glm::vec3(displacement.x, 0.0f, displacement.z), Pass::Side, result);
    if (displacement.y < 0.0f) slide(centre, glm::vec3(0.0f, displacement.y, 0.0f), Pass::Down, result);
    place(centre);
    result.moved = centre - start;
    mover_.position += result.moved;
    return result;
}

void MoverSolver::resolveOverlaps() {
    const glm::vec3 start = mover_.capsuleCentre();
    glm::vec3 centre = start;
    depenetrate(centre);
    place(centre);
    mover_.position += centre - start;
}

MoverSolver::Hit MoverSolver::sweep(glm::vec3 from, glm::vec3 delta) const {
    Hit hit;
    const float length = glm::length(delta);
    if (length < kMinMove) return hit;  // Bullet asserts on sweeps of no length
    const btVector3 a = toBt(from);
    const btVector3 b = toBt(from + delta);
    SweepCallback callback(mover_.object.get(), a, b);
    callback.m_collisionFilterGroup = filterGroup(mover_.collider.layer);
    callback.m_collisionFilterMask = filterMask(mover_.collider.mask);
    const btTransform start(btQuaternion::getIdentity(), a);
    const btTransform end(btQuaternion::getIdentity(), b);
    // A sweep is short: the objects in the box around both ends are few, and finding them by that
    // box costs less than the world's ray walk through its tree. A crowd too large for the list
    // takes the world's own sweep.
    btVector3 low, high, endLow, endHigh;
    mover_.shape->getAabb(start, low, high);
    mover_.shape->getAabb(end, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);
    Candidates candidates(callback);
    world_.getBroadphase()->aabbTest(low, high, candidates);
    if (candidates.overflowed) {
        world_.convexSweepTest(mover_.shape.get(), start, end, callback);
    } else {
        for (std::size_t i = 0; i < candidates.count && callback.m_closestHitFraction > 0.0f; ++i) {
            btCollisionObject* object = candidates.objects[i];
            btCollisionWorld::objectQuerySingle(mover_.shape.get(), start, end, object,
                                                object->getCollisionShape(), object->getWorldTransform(),
                                                callback, 0.0f);
        }
    }
    if (!callback.hasHit()) return hit;
    hit.hit = true;
    hit.distance = callback.m_closestHitFraction * length;
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    return hit;
}

void MoverSolver::depenetrate(glm::vec3& centre) {
    const float skin = mover_.skinWidth;
    for (int i = 0; i < kMaxPushes; ++i) {
        mover_.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
        ProbeCallback callback(mover_.object.get(), mover_.probe.get());
        callback.m_collisionFilterGroup = filterGroup(mover_.collider.layer);
        callback.m_collisionFilterMask = filterMask(mover_.collider.mask);
        world_.contactTest(mover_.probe.get(), callback);
        // The probe is a skin wider: a probe distance of -skin is the mover just touching.
        if (callback.deepest >= -0.5f * skin || callback.normal.length2() < 1e-12f) return;
        centre += glm::normalize(toGlm(callback.normal)) * -callback.deepest;
    }
}

void MoverSolver::slide(glm::vec3& centre, glm::vec3 delta, Pass pass, MoveResult& result) const {
    const glm::vec3 original = delta;
    glm::vec3 remaining = delta;
    glm::vec3 previousNormal{0.0f};
    bool hasPrevious = false;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(remaining);
        if (length < kMinMove) return;
        const glm::vec3 direction = remaining / length;
        // Sweep a skin further, so a surface the move ends within a skin of still counts as touched.
        const Hit hit = sweep(centre, direction * (length + mover_.skinWidth));
        // Stop so that the gap along the normal is one skin.
        const float back =
            hit.hit ? mover_.skinWidth / std::max(-glm::dot(direction, hit.normal), kMinApproach) : 0.0f;
        if (!hit.hit || hit.distance - back >= length) {
            centre += remaining;
            return;
        }
        classify(hit.normal, result);
        const bool walkable = hit.normal.y >= walkableCos_;
        result.standing |= walkable;
        const float advance = std::clamp(hit.distance - back, 0.0f, length);
        centre += direction * advance;
        remaining = direction * (length - advance);

        if (pass == Pass::Down && walkable) return;  // landed: walkable ground holds the mover
        glm::vec3 normal = hit.normal;
        if (pass == Pass::Side && !walkable) {
            // Walls and steep slopes turn the walk aside but never lift the mover.
            const glm::vec3 level(normal.x, 0.0f, normal.z);
            if (glm::dot(level, level) > 1e-8f) normal = glm::normalize(level);
        }
        const float into = glm::dot(remaining, normal);
        if (into < 0.0f) remaining -= into * normal;
        if (hasPrevious && glm::dot(remaining, previousNormal) < 0.0f) {
            // Two surfaces: follow the crease between them.
            glm::vec3 crease = glm::cross(previousNormal, normal);
            const float creaseLength = glm::length(crease);
            if (creaseLength < 1e-4f) return;
            crease /= creaseLength;
            remaining = crease * glm::dot(remaining, crease);
        }
        if (glm::dot(remaining, original) <= 0.0f) return;  // never turn back against the move
        previousNormal = normal;
        hasPrevious = true;
    }
}

void MoverSolver::place(glm::vec3 centre) {
    mover_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    if (mover_.inWorld) world_.updateSingleAabb(mover_.object.get());
}

}  // namespace mc::phys
