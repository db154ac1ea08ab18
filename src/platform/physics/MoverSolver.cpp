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
// Bullet's sweeps report a hit once the shapes come within a millimetre; an object farther from
// the whole sweep than this can never be hit, so its sweep is not run.
constexpr btScalar kSweepClearance = 0.01f;
// An overlap shallower than half a skin pushes nothing; an object clear of that depth by this
// much cannot be the deepest overlap, so its contact test is not run.
constexpr btScalar kProbeClearance = 0.005f;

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

/// The solids a sweep or the probe may meet, by the same test as theirs.
struct SolidsFilter : btCollisionWorld::ConvexResultCallback {
    explicit SolidsFilter(const btCollisionObject* self) : self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!blocks(self_, object)) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override { return 1; }

    const btCollisionObject* self_;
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

}  // namespace

/// The solids near a whole move, found by one broadphase query, in the broadphase's order, each
/// with the box the broadphase tests it by. A query inside the covered box then finds the same
/// objects in the same order as its own broadphase query would.
struct NearbySolids {
    struct Entry {
        btCollisionObject* object;
        btVector3 low, high;  ///< the broadphase's box of the object
    };

    /// True when every object whose broadphase box meets `low`..`high` is listed.
    bool covers(const btVector3& low, const btVector3& high) const {
        return !overflowed && low.x() >= low_.x() && low.y() >= low_.y() && low.z() >= low_.z() &&
               high.x() <= high_.x() && high.y() <= high_.y() && high.z() <= high_.z();
    }

    /// Calls `f` with each listed object whose broadphase box meets `low`..`high`, in order,
    /// while it returns true.
    template <class F>
    void forEachMeeting(const btVector3& low, const btVector3& high, F f) const {
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            // The broadphase's own test: boxes that share a face meet.
            if (e.low.x() <= high.x() && e.high.x() >= low.x() && e.low.y() <= high.y() &&
                e.high.y() >= low.y() && e.low.z() <= high.z() && e.high.z() >= low.z() && !f(e.object))
                return;
        }
    }

    btVector3 low_{0, 0, 0}, high_{0, 0, 0};
    std::array<Entry, 64> entries;
    std::size_t count = 0;
    bool overflowed = false;
};

namespace {

/// Lists the solids a mover may meet whose broadphase boxes meet a box.
struct NearbyGatherer : btBroadphaseAabbCallback {
    NearbyGatherer(NearbySolids& list, const btCollisionWorld::ConvexResultCallback& filter)
        : list_(list), filter_(filter) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        if (list_.count == list_.entries.size()) {
            list_.overflowed = true;
            return false;
        }
        // The world's broadphase is a dynamic tree, whose leaves hold the boxes it tests.
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        list_.entries[list_.count++] = {static_cast<btCollisionObject*>(proxy->m_clientObject), box.Mins(),
                                        box.Maxs()};
        return true;
    }

    NearbySolids& list_;
    const btCollisionWorld::ConvexResultCallback& filter_;
};

/// A capsule's core segment moved along a straight line: the four corners of the parallelogram
/// the segment covers, and the radius around it.
struct SweptCore {
    SweptCore(const btCapsuleShape& shape, const btVector3& from, const btVector3& delta)
        : radius(shape.getRadius()) {
        const btVector3 half(0, shape.getHalfHeight(), 0);  // the mover's capsule stands upright
        corners = {from - half, from + half, from - half + delta, from + half + delta};
        plane = half.cross(delta);
        const btScalar length = plane.length();
        hasPlane = length > 1e-6f;
        if (hasPlane) plane /= length;
    }

    /// The smallest and largest projection of the capsule on the unit axis `axis`.
    void project(const btVector3& axis, btScalar& low, btScalar& high) const {
        low = high = corners[0].dot(axis);
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const btScalar d = corners[i].dot(axis);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        low -= radius;
        high += radius;
    }

    /// The gap along the unit axis `axis` to a shape whose projection on it is `centre` ±
    /// `extent`: a lower bound of the signed distance between the two (negative: overlapping).
    btScalar gap(const btVector3& axis, btScalar centre, btScalar extent) const {
        btScalar low, high;
        project(axis, low, high);
        return std::max(centre - extent - high, low - centre - extent);
    }

    /// The closest point of the segment at the start of the move to `point`.
    btVector3 closestAtStart(const btVector3& point) const {
        const btVector3 along = corners[1] - corners[0];
        const btScalar t =
            std::clamp((point - corners[0]).dot(along) / along.length2(), btScalar(0), btScalar(1));
        return corners[0] + along * t;
    }

    std::array<btVector3, 4> corners;
    btVector3 plane{0, 0, 0};  ///< unit normal of the parallelogram, when the move crosses the segment
    bool hasPlane = false;
    btScalar radius;
};

/// The axes that separate the capsule from round shapes more often than not: the world's axes,
/// the sweep's plane and the direction from the capsule to the shape's centre.
template <class Gap>
bool separatedOnRoundAxes(const SweptCore& core, const btVector3& centre, btScalar clearance, Gap gap) {
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        if (gap(axis) > clearance) return true;
    }
    if (core.hasPlane && gap(core.plane) > clearance) return true;
    const btVector3 towards = centre - core.closestAtStart(centre);
    const btScalar length = towards.length();
    return length > 1e-6f && gap(towards / length) > clearance;
}

/// True when some axis shows the capsule farther than `clearance` from the shape `shape` placed
/// by `transform`. False does not mean they touch: only that the axes tried could not tell.
bool separated(const SweptCore& core, const btCollisionShape& shape, const btTransform& transform,
               btScalar clearance) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // The box's outer faces: Bullet rounds its edges inside them.
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btMatrix3x3& basis = transform.getBasis();
            const btVector3& centre = transform.getOrigin();
            for (int i = 0; i < 3; ++i) {
                const btVector3 axis = basis.getColumn(i);
                if (core.gap(axis, centre.dot(axis), half[i]) > clearance) return true;
            }
            if (!core.hasPlane) return false;
            const btVector3 local = core.plane * basis;  // the plane's normal in the box's axes
            const btScalar extent = half.dot(local.absolute());
            return core.gap(core.plane, centre.dot(core.plane), extent) > clearance;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
            const btVector3& centre = transform.getOrigin();
            return separatedOnRoundAxes(core, centre, clearance, [&](const btVector3& axis) {
                return core.gap(axis, centre.dot(axis), radius);
            });
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 half =
                transform.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            const btVector3& centre = transform.getOrigin();
            const btScalar radius = capsule.getRadius();
            return separatedOnRoundAxes(core, centre, clearance, [&](const btVector3& axis) {
                return core.gap(axis, centre.dot(axis), std::abs(half.dot(axis)) + radius);
            });
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                if (!separated(core, *compound.getChildShape(i), transform * compound.getChildTransform(i),
                               clearance))
                    return false;
            }
            return true;
        }
        default:
            return false;
    }
}

/// Runs the probe's contact test on each object whose broadphase box meets the probe's, in the
/// broadphase's order, as the world's own contact test does; skips those clear of the depth that
/// matters.
struct ProbeCandidates : btBroadphaseAabbCallback {
    ProbeCandidates(btCollisionWorld& world, const MoverRecord& mover, ProbeCallback& callback,
                    btScalar clearance)
        : world_(world),
          probe_(mover.probe.get()),
          callback_(callback),
          core_(*mover.probeShape, mover.probe->getWorldTransform().getOrigin(), btVector3(0, 0, 0)),
          clearance_(clearance) {}

    bool process(const btBroadphaseProxy* proxy) override {
        return test(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    /// Tests the probe against `object`, one that the broadphase found near it.
    bool test(btCollisionObject* object) {
        if (object == probe_ || !callback_.needsCollision(object->getBroadphaseHandle())) return true;
        if (separated(core_, *object->getCollisionShape(), object->getWorldTransform(), clearance_))
            return true;
        world_.contactPairTest(probe_, object, callback_);
        return true;
    }

    btCollisionWorld& world_;
    btCollisionObject* probe_;
    ProbeCallback& callback_;
    SweptCore core_;
    btScalar clearance_;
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

void MoverSolver::findNearby(NearbySolids& list, glm::vec3 centre, float reach) {
    const btTransform at(btQuaternion::getIdentity(), toBt(centre));
    mover_.probeShape->getAabb(at, list.low_, list.high_);
    const btVector3 margin(reach, reach, reach);
    list.low_ -= margin;
    list.high_ += margin;
    SolidsFilter filter(mover_.object.get());
    filter.m_collisionFilterGroup = filterGroup(mover_.collider.layer);
    filter.m_collisionFilterMask = filterMask(mover_.collider.mask);
    NearbyGatherer gatherer(list, filter);
    world_.getBroadphase()->aabbTest(list.low_, list.high_, gatherer);
    nearby_ = &list;
}

MoveResult MoverSolver::move(glm::vec3 displacement) {
    MoveResult result;
    const glm::vec3 start = mover_.capsuleCentre();
    glm::vec3 centre = start;
    // One broadphase query for the whole move: the sweeps of its passes stay within its length
    // (and a skin) of the start.
    NearbySolids nearby;
    findNearby(
        nearby, start,
        std::abs(displacement.x) + std::abs(displacement.y) + std::abs(displacement.z) + mover_.skinWidth);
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
    NearbySolids nearby;
    findNearby(nearby, start, 0.0f);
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
    const SweptCore core(*mover_.shape, a, b - a);
    // Each object in turn until one is hit where the sweep starts.
    const auto test = [&](btCollisionObject* object) {
        if (!separated(core, *object->getCollisionShape(), object->getWorldTransform(), kSweepClearance)) {
            btCollisionWorld::objectQuerySingle(mover_.shape.get(), start, end, object,
                                                object->getCollisionShape(), object->getWorldTransform(),
                                                callback, 0.0f);
        }
        return callback.m_closestHitFraction > 0.0f;
    };
    if (nearby_->covers(low, high)) {
        nearby_->forEachMeeting(low, high, test);
    } else {
        Candidates candidates(callback);
        world_.getBroadphase()->aabbTest(low, high, candidates);
        if (candidates.overflowed) {
            world_.convexSweepTest(mover_.shape.get(), start, end, callback);
        } else {
            for (std::size_t i = 0; i < candidates.count && test(candidates.objects[i]); ++i) {
            }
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
        // The world's contact test, without the tests of objects that cannot overlap deep enough.
        ProbeCandidates candidates(world_, mover_, callback, -0.5f * skin + kProbeClearance);
        btVector3 low, high;
        mover_.probeShape->getAabb(mover_.probe->getWorldTransform(), low, high);
        if (nearby_->covers(low, high)) {
            nearby_->forEachMeeting(low, high,
                                    [&](btCollisionObject* object) { return candidates.test(object); });
        } else {
            world_.getBroadphase()->aabbTest(low, high, candidates);
        }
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
