/*
 * Runs rigid bodies, upright capsule movers and their contacts on top of Bullet, and answers
 * sphere overlaps, rays and sphere sweeps against them. Colliders that are enabled live in one of
 * three places: the main Bullet world, a second Bullet world without collision for bodies that
 * have no shape, or a plain list of small trigger spheres measured by hand. A step gathers touches
 * from Bullet's pairs, from that list and from sweeps of fast bodies, and passes them together to
 * the contact tracker, which fills the events. Bullet fixes a body's filter, kind and place when
 * it is added, so changes to those take the body out, alter it and add it again. Bullet and the
 * list hold pointers into the records, so a record must stay at its address while its collider
 * lives.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CandidateGrid.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/MoverSolver.h"
#include "platform/physics/NullBroadphase.h"
#include "platform/physics/PhysicsObjects.h"
#include "platform/physics/SphereContact.h"

namespace mc {

namespace phys {

/// Bullet's dispatcher, which lets the world measure its small triggers right after Bullet has
/// measured its own pairs: everything still stands where the step found it.
class StepDispatcher : public btCollisionDispatcher {
public:
    // Takes the world and one of its methods as a member pointer, so the dispatcher can call back
    // without knowing what the method does. The world is kept by reference, so a `PhysicsWorld`
    // must not move after its constructor has run.
    StepDispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world, void (PhysicsWorld::*after)())
        : btCollisionDispatcher(configuration), world_(world), after_(after) {}

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        // Runs after the base call, when the pairs of this step have been measured and before the
        // solver moves anything. Outside the step the flag is down, so collision passes made for
        // other reasons add no touches.
        if (stepping) (world_.*after_)();
    }

    bool stepping = false;  ///< true only inside the world's step

private:
    PhysicsWorld& world_;
    // Called through `world_`; the constructor of `PhysicsWorld` sets it to `touchSmallTriggers`.
    void (PhysicsWorld::*after_)();
};

}  // namespace phys

using phys::BodyPlace;
using phys::BodyRecord;
using phys::ColliderRecord;
using phys::MoverRecord;
using phys::recordOf;
using phys::toBt;
using phys::toGlm;

namespace {

constexpr float kBoxMargin = 0.04f;     // Bullet's usual rounding of box edges, world units
constexpr float kMinSize = 1e-3f;       // smallest radius, half extent or height accepted
constexpr float kMinQueryLength = 1e-6f;
// The slop covers float noise: a measured gap of 0.000004 counts as a touch, one of 0.00002 does
// not.
constexpr float kTouchSlop = 1e-5f;     // world units: nearer than this, a trigger sphere touches

/// Keeps pairs apart that Bullet would never resolve anyway: layers that do not meet, two static
/// bodies, colliders of one group and bodies without shapes.
struct PairFilter : btOverlapFilterCallback {
    // Setting a filter callback replaces Bullet's own group and mask test, so both directions are
    // tested here first. The bit tests come before the records are read because they are cheapest
    // and this runs for each candidate pair. A pair in which one object has no record is let
    // through.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) return false;
        const ColliderRecord* ra = recordOf(a);
        const ColliderRecord* rb = recordOf(b);
        return !ra || !rb || phys::mayTouch(*ra, *rb);
    }
};

/// Query filter: colliders of this world on the layers of `mask`, triggers only when asked.
bool queryAccepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool includeTriggers) {
    // Only the collider's layer is compared with the query's mask; the collider's own mask plays
    // no part, so a query can find a body that collides with nothing. Disabled colliders need no
    // test, as they are not in the Bullet world.
    const ColliderRecord* record = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!record || !record->hasShape) return false;
    if (record->trigger && !includeTriggers) return false;
    return (layerBit(record->layer) & mask) != 0;
}

// Collects what a probe object touches. One collider can be reported several times, once per
// contact point or child shape, so the caller must remove duplicates.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(std::uint32_t mask, bool includeTriggers) : mask_(mask), includeTriggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, mask_, includeTriggers_); }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const ColliderRecord* a = recordOf(first->getCollisionObject());
        const ColliderRecord* b = recordOf(second->getCollisionObject());
        // The probe carries no record, so whichever side has one is the collider that was found,
        // whatever order Bullet passes the two in.
        found.push_back(a ? a : b);
        return 0;
    }

    std::uint32_t mask_;
    bool includeTriggers_;
    std::vector<const ColliderRecord*> found;
};

/// Every trigger a fast body's sweep meets (once each), for the triggers it may touch.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        const btCollisionObject* object = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  ///< from the body towards the trigger
    };

    explicit TriggerSweep(const ColliderRecord& self) : self_(self) {
        // The base class test needs the body's own group and mask in the form the broadphase uses,
        // so that layers are matched both ways just as they are for ordinary pairs.
        m_collisionFilterGroup = phys::filterGroup(self.layer);
        m_collisionFilterMask = phys::filterMask(self.mask);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const ColliderRecord* record = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Solid colliders are left out because this sweep is there to find triggers a body has
        // passed through; what stops the body is the business of Bullet's own sweep.
        return record && record->trigger && record->enabled && phys::mayTouch(self_, *record);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // A compound trigger, or a body of several shapes, can report the same trigger more than
        // once. The first report is kept and its point and normal stand for the whole crossing.
        for (const Hit& h : hits)
            if (h.object == object) return 1.0f;
        // Bullet gives the normal in the hit object's axes in some cases, so it is turned into
        // world axes first. It points from the trigger towards the body and is negated below to
        // match `Hit::normal`; a normal of no length becomes straight up.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const float length = normal.length();
        hits.push_back({object, toGlm(result.m_hitPointLocal),
                        length > 0.0f ? -toGlm(normal) / length : glm::vec3(0.0f, 1.0f, 0.0f)});
        return 1.0f;  // keep sweeping: every trigger on the way counts
    }

    const ColliderRecord& self_;
    std::vector<Hit> hits;
};

/// Whether two objects overlap where they stand.
struct EndOverlap : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are near but still apart, with a positive distance.
        // Those must not count, or a body that has just left a trigger would seem to be still
        // inside.
        if (point.getDistance() <= 0.0f) touching = true;
        return 0;
    }
    bool touching = false;
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool includeTriggers)
        : ClosestRayResultCallback(from, to), mask_(mask), includeTriggers_(includeTriggers) {
        // Chooses Bullet's GJK cast for rays against convex shapes over its default, which is
        // faster but approximate.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, mask_, includeTriggers_); }

    std::uint32_t mask_;
    bool includeTriggers_;
};

// Keeps the nearest hit through its base class and adds the layer and trigger filter shared by the
// other queries.
struct SphereSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SphereSweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool includeTriggers)
        : ClosestConvexResultCallback(from, to), mask_(mask), includeTriggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, mask_, includeTriggers_); }

    std::uint32_t mask_;
    bool includeTriggers_;
};

// Gives the weight of a shape in the centre of mass of a compound, as if all shapes had the same
// density. A capsule is a cylinder plus one ball: radius 0.5 and height 2 give a cylinder of
// length 1 and a volume of about 1.31. A height below twice the radius leaves just the ball.
float shapeVolume(const ShapeSettings& s) {
    constexpr float kPi = 3.14159265358979f;
    switch (s.type) {
        case ShapeType::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule:
            return kPi * s.radius * s.radius * (std::max(0.0f, s.height - 2.0f * s.radius) + 4.0f / 3.0f * s.radius);
    }
    return 0.0f;
}

// The half thickness at the thinnest place: the least half extent of a box, the radius of a ball
// or capsule. Sweeps and the test for fast bodies use it as the distance a body may travel without
// skipping over something.
float smallestSize(const ShapeSettings& s) {
    return s.type == ShapeType::Box ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z}) : s.radius;
}

/// Makes the Bullet shape of `s` in `slot`.
btCollisionShape& makeShape(phys::ShapeSlot& slot, const ShapeSettings& s) {
    switch (s.type) {
        case ShapeType::Box: {
            const glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
            // A box whose least half extent is 0.1 gets a margin of 0.02; from 0.2 upwards the
            // margin is the usual 0.04.
            auto& box = slot.emplace<btBoxShape>(toBt(half));
            // setMargin keeps the outer size; small boxes get a margin that fits inside them.
            box.setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeType::Sphere:
            return slot.emplace<btSphereShape>(std::max(s.radius, kMinSize));
        case ShapeType::Capsule: {
            const float radius = std::max(s.radius, kMinSize);
            // Bullet wants the length of the cylinder between the caps, while the settings give
            // the total height: radius 0.5 and height 2 give 1. A height too small for its caps
            // gives 0, which is a ball.
            return slot.emplace<btCapsuleShape>(radius, std::max(0.0f, s.height - 2.0f * radius));
        }
    }
    return slot.emplace<btEmptyShape>();
}

// Bullet places a body by its centre of mass, whereas the settings place it by its origin. The
// offset is turned with the body before it is added; `position` undoes the same sum.
btTransform bodyTransform(glm::vec3 position, glm::quat rotation, glm::vec3 centreOfMass) {
    return phys::toBt(position + rotation * centreOfMass, rotation);
}

// Kinematic wins over mass: a body with mass that is switched to kinematic is not dynamic until it
// is switched back.
bool isDynamic(const BodyRecord& b) { return !b.kinematic && b.mass > 0.0f; }

/// A trigger sphere that only code moves: the world measures it itself, outside Bullet.
bool isSmallTrigger(const BodyRecord& b) {
    // Looks at the built shape, not at the settings, so a sphere with its own rotation or one
    // among several shapes does not count: `buildShapes` wraps those in a compound. `kinematic`
    // and the shapes can change later, which is why such changes go through removal and adding.
    return b.collider.trigger && b.collider.hasShape && b.kinematic && b.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

/// True when Bullet would pair the two at all: their layers meet both ways and they may touch.
bool layersMeet(const ColliderRecord& a, const ColliderRecord& b) {
    return (layerBit(a.layer) & b.mask) != 0 && (layerBit(b.layer) & a.mask) != 0 && phys::mayTouch(a, b);
}

/// Fast bodies sweep a sphere that fits inside their smallest shape, so they do not pass solids.
void applySweep(BodyRecord& b) {
    if (!b.continuousCollision) {
        // A motion threshold of zero turns Bullet's continuous collision off for the body.
        b.rigid->setCcdMotionThreshold(0.0f);
        b.rigid->setCcdSweptSphereRadius(0.0f);
        return;
    }
    // With a smallest size of 0.5 the sweep starts once a step moves the body more than 0.25, and
    // the swept ball has radius 0.4. The ball is kept smaller than the shape so that a body
    // sliding along a surface does not hit that surface in its sweep.
    b.rigid->setCcdMotionThreshold(0.5f * b.smallestSize);
    b.rigid->setCcdSweptSphereRadius(0.8f * b.smallestSize);
}

btVector3 inertiaOf(const BodyRecord& b, float mass) {
    btVector3 inertia(0, 0, 0);
    if (b.collider.hasShape) {
        b.shape->calculateLocalInertia(mass, inertia);
    } else {
        // A body without shapes turns like a solid ball of radius 0.5.
        const float i = 0.4f * mass * 0.25f;
        // This is two fifths of mass times radius squared, with 0.25 as the squared radius: a mass
        // of 10 gives 1 about each axis. Without it the empty shape would give no useful inertia
        // and torques could not turn the body.
        inertia.setValue(i, i, i);
    }
    return inertia;
}

}  // namespace

// Builds two Bullet worlds that share one collision configuration. Both get the same gravity and
// solver passes, so a body behaves alike when it gains or loses its shapes and moves from one
// world to the other.
PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : gravity_(settings.gravity) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    auto dispatcher = std::make_unique<phys::StepDispatcher>(configuration_.get(), *this, &PhysicsWorld::touchSmallTriggers);
    // The raw pointer stays valid because `dispatcher_` owns the object; it is kept so `step` can
    // raise and lower the `stepping` flag, which the base type does not have.
    stepDispatcher_ = dispatcher.get();
    dispatcher_ = std::move(dispatcher);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    pairFilter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(toBt(gravity_));
    // Resting and static objects keep their bounds; everything that moves updates its own.
    world_->setForceUpdateAllAabbs(false);
    // At least one solver pass is kept even when the settings ask for zero or fewer.
    world_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    contacts_ = std::make_unique<phys::ContactTracker>();
    candidates_ = std::make_unique<phys::CandidateGrid>();

    shapelessDispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    // Bodies without shapes can form no pairs, so their world gets a broadphase that does no work
    // for them.
    shapelessBroadphase_ = std::make_unique<phys::NullBroadphase>();
    shapelessSolver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    shapeless_ = std::make_unique<btDiscreteDynamicsWorld>(shapelessDispatcher_.get(), shapelessBroadphase_.get(),
                                                          shapelessSolver_.get(), configuration_.get());
    shapeless_->setGravity(toBt(gravity_));
    shapeless_->setForceUpdateAllAabbs(false);
    shapeless_->getSolverInfo().m_numIterations = world_->getSolverInfo().m_numIterations;
}

PhysicsWorld::~PhysicsWorld() {
    // The Bullet world still refers to every object it holds: take them out before they go.
    bodies_.forEach([this](BodyRecord& body) {
        // `inWorld` is also true for bodies in the shapeless world and in the small list;
        // `removeFromWorld` picks the right one from `place`.
        if (body.inWorld) removeFromWorld(body);
    });
    movers_.forEach([this](MoverRecord& mover) {
        if (mover.inWorld) removeFromWorld(mover);
    });
}

// The order matters: starting places are noted before Bullet moves anything, touches are gathered
// inside the step, crossings are swept once the end places are known, and the tracker then turns
// all of it into events.
void PhysicsWorld::step(float dt) {
    assert(dt > 0.0f);
    // Written as a negation so that a NaN time is refused as well as zero and negative ones. The
    // world and its events are then left as they were.
    if (!(dt > 0.0f)) return;
    // Where each body that may travel further than its size in this step sets out from.
    fastStarts_.clear();
    // Speed that gravity can add within this step, so a body that starts slow but falls is judged
    // by what it may reach.
    const float fall = glm::length(gravity_) * dt;
    const btAlignedObjectArray<btRigidBody*>& moving = world_->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const ColliderRecord* record = recordOf(moving[i]);
        BodyRecord* b = record ? find(record->id.body()) : nullptr;
        // Bullet's list of non-static bodies holds kinematic ones too; those are placed by code
        // and are not swept here.
        if (!b || b->collider.trigger || !b->collider.hasShape || !isDynamic(*b)) continue;
        // With a step of 0.02 s and gravity of 9.81, `fall` is about 0.196. A body at 30 units per
        // second may then travel about 0.604, which is more than a smallest size of 0.5, so its
        // start is noted; at 20 it may travel about 0.404 and is not.
        if ((b->rigid->getLinearVelocity().length() + fall) * dt > b->smallestSize)
            fastStarts_.push_back({b->collider.id.body(), toGlm(b->rigid->getWorldTransform().getOrigin()),
                                   toGlm(b->rigid->getWorldTransform().getRotation())});
    }
    // The bodies without shapes meet nothing, so the order of the two worlds does not matter.
    if (shapelessCount_ > 0) shapeless_->stepSimulation(dt, 0);
    // Must be emptied before the step, because `touchSmallTriggers` fills it from within
    // `stepSimulation`.
    touches_.clear();
    stepDispatcher_->stepping = true;
    world_->stepSimulation(dt, 0);
    stepDispatcher_->stepping = false;
    crossings_.clear();
    // Starts are kept by handle and looked up again, so no record pointer is held across the step.
    for (const FastStart& start : fastStarts_)
        if (BodyRecord* b = find(start.body)) sweepTriggers(*b, start);
    // The tracker gets the three sources of contact together, and a test that tells it which
    // colliders are gone. A collider counts as gone when its handle no longer resolves, when it is
    // disabled or when it has lost its shapes, and that ends its open contacts.
    contacts_->update(
        *dispatcher_, touches_,
        [this](const BodyOrMover& collider) {
            const ColliderRecord* record = find(collider);
            return !record || !record->enabled || !record->hasShape;
        },
        crossings_, events_);
}

// Finds triggers that a fast body went into and out of again within one step, which no manifold at
// either end shows. Each becomes a crossing for the tracker.
void PhysicsWorld::sweepTriggers(BodyRecord& b, const FastStart& start) {
    const btTransform from = phys::toBt(start.position, start.rotation);
    const btTransform& to = b.rigid->getWorldTransform();
    // A body that moved no more than its size overlapped every point of its path at the start
    // or the end of the step, where the manifolds see it.
    if ((to.getOrigin() - from.getOrigin()).length() <= b.smallestSize) return;
    TriggerSweep sweep(b.collider);
    // Bullet sweeps convex shapes alone, so a compound is swept child by child, each from and to
    // its own place in the body. All sweeps share one result, so a trigger met by two children is
    // kept once.
    auto sweepShape = [&](const btConvexShape& shape, const btTransform& local) {
        world_->convexSweepTest(&shape, from * local, to * local, sweep);
    };
    if (b.shape->isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(*b.shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->isConvex())
                sweepShape(static_cast<const btConvexShape&>(*compound.getChildShape(i)), compound.getChildTransform(i));
    } else if (b.shape->isConvex()) {
        sweepShape(static_cast<const btConvexShape&>(*b.shape), btTransform::getIdentity());
    }
    for (const TriggerSweep::Hit& hit : sweep.hits) {
        // Still inside at the end of the step: the next step's manifolds begin that contact.
        EndOverlap overlap;
        // Bullet takes the objects as non-const and changes neither.
        world_->contactPairTest(b.rigid.get(), const_cast<btCollisionObject*>(hit.object), overlap);
        // Without this test the trigger would get a crossing now and then a fresh begin in the
        // next step for the same visit.
        if (overlap.touching) continue;
        const ColliderRecord& trigger = *recordOf(hit.object);
        phys::Crossing crossing;
        crossing.trigger = ContactSide{trigger.id, trigger.user, false};
        crossing.body = ContactSide{b.collider.id, b.collider.user, false};
        // Serials are handed out once per created collider, while slots are used again, so the
        // serial names this very collider.
        crossing.triggerSerial = trigger.serial;
        crossing.bodySerial = b.collider.serial;
        crossing.point = hit.point;
        crossing.normal = hit.normal;
        crossings_.push_back(crossing);
    }
}

// Measures the listed trigger spheres, which Bullet does not know, against the colliders of the
// main world and then against each other, and appends the results to `touches_`. It runs inside
// the step, before the solver moves the bodies, so its touches belong to the same moment as
// Bullet's manifolds.
void PhysicsWorld::touchSmallTriggers() {
    if (small_.empty()) return;
    // A pair's contacts last while nearer than the smaller breaking threshold of its two shapes,
    // as Bullet's manifolds do.
    const bool relative =
        (dispatcher_->getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD) != 0;
    // Bullet can scale the breaking distance with the size of the shape or use one value for all;
    // the dispatcher's flag decides, and this follows it so both kinds of trigger let go at the
    // same distance.
    auto threshold = [relative](const btCollisionShape& shape) {
        return relative ? shape.getContactBreakingThreshold(gContactBreakingThreshold) : gContactBreakingThreshold;
    };
    // Records one pair for the tracker, with the contact point halfway between the two surfaces. A
    // gap of 0.000004 is stored as 0, a real overlap keeps its negative depth, and a larger gap is
    // stored as measured.
    auto touch = [this](const BodyRecord& t, const ColliderRecord& other, const phys::SphereDistance& d) {
        phys::Touch touch;
        touch.trigger = ContactSide{t.collider.id, t.collider.user, false};
        touch.other = ContactSide{other.id, other.user, false};
        touch.triggerSerial = t.collider.serial;
        touch.otherSerial = other.serial;
        touch.otherIsTrigger = other.trigger;
        touch.point = 0.5f * (d.onSphere + d.onShape);
        touch.normal = d.normal;
        // Bullet's own distances carry float noise of this order: a sphere laid exactly on a face
        // touches it.
        touch.distance = d.distance < kTouchSlop ? std::min(d.distance, 0.0f) : d.distance;
        touches_.push_back(touch);
    };

    // The union of the layers and of the masks of all listed triggers. They serve as a coarse
    // test, so an object that can meet none of the triggers is dropped without looking at each
    // one.
    std::uint32_t smallLayers = 0;
    std::uint32_t smallMasks = 0;
    for (const BodyRecord* t : small_) {
        smallLayers |= layerBit(t->collider.layer);
        smallMasks |= t->collider.mask;
    }
    // Only what some small trigger may meet goes into the grid, with the bounds the broadphase's
    // trees hold for it, so each finds what a test of those trees would and no more.
    phys::CandidateGrid& grid = *candidates_;
    grid.clear();
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        const ColliderRecord* other = recordOf(object);
        // Passing is necessary but not sufficient. With one trigger on layer 3 that meets layer 5
        // and another on layer 4 that meets layer 6, an object on layer 6 that meets only layer 3
        // passes here though neither trigger may touch it. The query below therefore gets each
        // trigger's own layer and mask.
        if (!other || (layerBit(other->layer) & smallMasks) == 0 || (other->mask & smallLayers) == 0) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
        // The bounds come from the tree leaf of the object's proxy, so an object without one has
        // nothing to put in the grid.
        if (!proxy || !proxy->leaf) continue;
        grid.add(object, proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), layerBit(other->layer), other->mask);
    }
    grid.build();

    // Set as soon as some listed trigger's mask includes a layer that a listed trigger is on. If
    // it stays false, the pass over the small triggers themselves is not needed.
    bool smallMeetSmall = false;
    for (const BodyRecord* t : small_) {
        smallMeetSmall = smallMeetSmall || (t->collider.mask & smallLayers) != 0;
        const auto& sphere = static_cast<const btSphereShape&>(*t->shape);
        const btVector3& origin = t->rigid->getWorldTransform().getOrigin();
        const glm::vec3 centre = toGlm(origin);
        const float radius = sphere.getRadius();
        const float own = threshold(sphere);
        // The search box must reach as far as a contact may last, not just to the sphere's
        // surface. Taking the larger of the two distances widens the search; the exact test in the
        // callback decides.
        const btScalar reach = radius + std::max(own, gContactBreakingThreshold);
        grid.query(origin - btVector3(reach, reach, reach), origin + btVector3(reach, reach, reach),
                   layerBit(t->collider.layer), t->collider.mask, [&](const btCollisionObject* object) {
                       // Not null here, because objects without a record were not added to the
                       // grid.
                       const ColliderRecord* other = recordOf(object);
                       if (!phys::mayTouch(t->collider, *other)) return;
                       const btCollisionShape& shape = *object->getCollisionShape();
                       const auto d = phys::sphereDistance(centre, radius, shape, object->getWorldTransform());
                       // The other shape's threshold only matters for the few that come near.
                       if (d && d->distance < own && d->distance < threshold(shape)) touch(*t, *other, *d);
                   });
    }
    if (!smallMeetSmall) return;

    // Small triggers against each other: sorted along x, each meets those that start before it
    // ends. Only those whose layers meet some small trigger's both ways take part.
    smallByX_.clear();
    for (BodyRecord* t : small_) {
        const std::uint32_t bit = layerBit(t->collider.layer);
        if ((t->collider.mask & smallLayers) == 0 || (bit & smallMasks) == 0) continue;
        const auto& sphere = static_cast<const btSphereShape&>(*t->shape);
        const float x = t->rigid->getWorldTransform().getOrigin().x();
        // The span begins at the sphere's left edge and ends past its right edge by the contact
        // threshold. The margin is on one side only, since each pair is looked at from the sphere
        // that starts further left.
        smallByX_.push_back({x - sphere.getRadius(), x + sphere.getRadius() + threshold(sphere), bit, t->collider.mask,
                             t->collider.serial, t});
    }
    std::sort(smallByX_.begin(), smallByX_.end(), [](const SmallSpan& x, const SmallSpan& y) {
        // Equal starts are ordered by serial, so the result does not depend on the order of
        // `small_`, which changes when a trigger is removed.
        return x.low != y.low ? x.low < y.low : x.serial < y.serial;
    });
    for (std::size_t i = 0; i < smallByX_.size(); ++i) {
        const SmallSpan& a = smallByX_[i];
        // With a threshold of 0.02, a sphere of radius 0.5 at x 0 spans -0.5 to 0.52. One of the
        // same size at x 1.2 starts at 0.7, so the inner loop ends there, and those after it start
        // no earlier. Beginning at `i + 1` looks at each pair once.
        for (std::size_t j = i + 1; j < smallByX_.size() && smallByX_[j].low <= a.high; ++j) {
            const SmallSpan& b = smallByX_[j];
            // The copied bits reject most unsuited pairs without touching the records;
            // `layersMeet` then also checks the rules of `mayTouch`.
            if ((a.layerBit & b.mask) == 0 || (b.layerBit & a.mask) == 0) continue;
            if (!layersMeet(a.body->collider, b.body->collider)) continue;
            const auto& sphere = static_cast<const btSphereShape&>(*a.body->shape);
            const glm::vec3 centre = toGlm(a.body->rigid->getWorldTransform().getOrigin());
            const float own = threshold(sphere);
            const auto d = phys::sphereDistance(centre, sphere.getRadius(), *b.body->shape, b.body->rigid->getWorldTransform());
            if (d && d->distance < own && d->distance < threshold(*b.body->shape)) touch(*a.body, b.body->collider, *d);
        }
    }
}

// Adds the listed trigger spheres to the result of an overlap query, since Bullet's test cannot
// find them. It appends without sorting; `overlapSphere` puts both sources in one order
// afterwards. The same slop as for contacts lets a sphere that just rests against the query count.
void PhysicsWorld::addSmallQueryHits(std::vector<const ColliderRecord*>& found, glm::vec3 centre, float radius,
                                     std::uint32_t layerMask) const {
    for (const BodyRecord* t : small_) {
        if ((layerBit(t->collider.layer) & layerMask) == 0) continue;
        const auto d = phys::sphereDistance(centre, radius, *t->shape, t->rigid->getWorldTransform());
        if (d && d->distance < kTouchSlop) found.push_back(&t->collider);
    }
}

// Finds the nearest listed trigger on a path. Sweeping a ball against a ball is the same as
// sending a point against a ball with both radii added, so one test serves rays, with radius 0,
// and sphere sweeps. The path must have some length, because a hit at the exact centre takes its
// normal from the direction of travel; both callers refuse shorter paths first.
std::optional<QueryHit> PhysicsWorld::firstSmallHit(glm::vec3 from, glm::vec3 to, float radius,
                                                    std::uint32_t layerMask) const {
    std::optional<QueryHit> first;
    for (const BodyRecord* t : small_) {
        if ((layerBit(t->collider.layer) & layerMask) == 0) continue;
        const glm::vec3 centre = toGlm(t->rigid->getWorldTransform().getOrigin());
        const float reach = static_cast<const btSphereShape&>(*t->shape).getRadius() + radius;
        const std::optional<float> fraction = phys::segmentMeetsBall(from, to, centre, reach);
        // Replaced only by a strictly nearer hit; on equal fractions the one found first stays.
        if (!fraction || (first && !(*fraction < first->fraction))) continue;
        const glm::vec3 at = from + (to - from) * *fraction;
        const glm::vec3 out = at - centre;
        const float length = glm::length(out);
        QueryHit hit;
        hit.collider = t->collider.id;
        hit.user = t->collider.user;
        hit.normal = length > 0.0f ? out / length : glm::normalize(from - to);
        // The point lies on the trigger's own surface, not on the enlarged ball. For a trigger of
        // radius 0.5 at the origin and a ball of radius 0.25 swept from x -3 to 3, the reach is
        // 0.75, the fraction 0.375, the normal points to negative x and the point is at x -0.5.
        hit.point = centre + hit.normal * (reach - radius);
        hit.fraction = *fraction;
        first = hit;
    }
    return first;
}

// ---- bodies ----

void PhysicsWorld::buildShapes(BodyRecord& b, const std::vector<ShapeSettings>& shapes) {
    b.clearShapes();
    b.collider.hasShape = !shapes.empty();
    if (shapes.empty()) {
        b.centreOfMass = glm::vec3(0.0f);
        b.shape = &b.nextShapeSlot().emplace<btEmptyShape>();
    } else if (shapes.size() == 1 && shapes[0].rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        b.centreOfMass = shapes[0].centre;
        b.shape = &makeShape(b.nextShapeSlot(), shapes[0]);
    } else {
        float total = 0.0f;
        glm::vec3 weighted{0.0f};
        for (const ShapeSettings& s : shapes) {
            const float v = shapeVolume(s);
            total += v;
            weighted += v * s.centre;
        }
        // A box of volume 1 at z 0 and one of volume 3 at z 2 give a centre at z 1.5, and the
        // children then sit at -1.5 and 0.5 from it. With no volume at all the first shape's
        // centre is used, which avoids a division by zero.
        b.centreOfMass = total > 0.0f ? weighted / total : shapes[0].centre;
        btCompoundShape& compound = b.compound.emplace();
        for (const ShapeSettings& s : shapes)
            compound.addChildShape(phys::toBt(s.centre - b.centreOfMass, s.rotation), &makeShape(b.nextShapeSlot(), s));
        b.shape = &compound;
    }
    float smallest = shapes.empty() ? kMinSize : smallestSize(shapes[0]);
    for (const ShapeSettings& s : shapes) smallest = std::min(smallest, smallestSize(s));
    b.smallestSize = std::max(smallest, kMinSize);
    // False during `createBody`, where the Bullet body is made after its shapes and takes the
    // shape from its construction info.
    if (b.rigid) {
        b.rigid->setCollisionShape(b.shape);
        applySweep(b);
    }
}

btRigidBody* PhysicsWorld::bulletBody(BodyId id) const {
    BodyRecord* b = find(id);
    return b ? b->rigid.get() : nullptr;
}

// Fills the record, makes the Bullet body as a static one of mass zero, and leaves mass, flags,
// gravity and sleep to `applyMotion`, so that a new body and a changed one are set up by the same
// code. It is added to a world last, when its filter values and kind are settled.
BodyId PhysicsWorld::createBody(const BodySettings& settings) {
    assert(settings.layer < 32);
    // A slot freed by a removed body comes with its record's memory for the Bullet objects; its
    // state is that of a new record.
    const auto slot = bodies_.add();
    BodyRecord& b = bodies_.at(slot.index);

    b.mass = std::max(0.0f, settings.mass);
    b.kinematic = settings.kinematic;
    b.useGravity = settings.useGravity;
    b.canSleep = settings.canSleep;
    b.freezeRotation = settings.freezeRotation;
    b.continuousCollision = settings.continuousCollision;
    buildShapes(b, settings.shapes);

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape);
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    info.m_linearDamping = std::clamp(settings.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(settings.angularDamping, 0.0f, 1.0f);
    info.m_startWorldTransform = bodyTransform(settings.position, settings.rotation, b.centreOfMass);
    b.rigid.emplace(info);
    // Leads from a Bullet object back to its record; `recordOf` relies on it in filters and
    // callbacks.
    b.rigid->setUserPointer(&b.collider);
    if (settings.trigger) {
        b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    applySweep(b);

    const BodyId id{slot.index, slot.generation};
    b.collider.id = id;
    // Bodies and movers draw from the same counter, so sorting by serial gives the order in which
    // colliders of both kinds were made.
    b.collider.serial = nextSerial_++;
    b.collider.user = settings.user;
    b.collider.trigger = settings.trigger;
    b.collider.enabled = settings.enabled;
    // The mask keeps the layer in range when assertions are off: 33 would become 1.
    b.collider.layer = settings.layer & 31u;
    b.collider.mask = settings.mask;
    b.collider.group = settings.group;

    applyMotion(b);
    // Comes after `applyMotion`, which gives the body its mass and clears the velocity of the
    // others. Static and kinematic bodies ignore the initial velocity.
    if (isDynamic(b)) b.rigid->setLinearVelocity(toBt(settings.linearVelocity));
    if (b.collider.enabled) addToWorld(b);
    return id;
}

void PhysicsWorld::setShapes(BodyId id, const std::vector<ShapeSettings>& shapes) {
    BodyRecord& b = need(id);
    // Origin and turn must be read before `buildShapes`, because `position` uses the old centre of
    // mass. The new transform is then worked out from the same origin, so the body stays in place
    // even though its centre of mass shifts.
    const glm::vec3 origin = position(id);
    const glm::quat turn = rotation(id);
    // Velocities are saved here and put back at the end for dynamic bodies, so a change of shape
    // does not stop a moving one.
    const btVector3 linear = b.rigid->getLinearVelocity();
    const btVector3 angular = b.rigid->getAngularVelocity();
    const bool inWorld = b.inWorld;
    if (inWorld) removeFromWorld(b);
    buildShapes(b, shapes);
    applyMotion(b);
    const btTransform t = bodyTransform(origin, turn, b.centreOfMass);
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
    if (isDynamic(b)) {
        b.rigid->setLinearVelocity(linear);
        b.rigid->setAngularVelocity(angular);
    }
    // The body may land in another place than before: one that lost its last shape goes to the
    // shapeless world, and a kinematic trigger may enter or leave the small list.
    if (inWorld) addToWorld(b);
}

// The body leaves its world before its Bullet objects are cleared, since that world would
// otherwise keep pointers to them. Freeing the slot comes last and makes old handles invalid.
void PhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* b = find(id);
    assert(b);
    if (!b) return;
    if (b->inWorld) removeFromWorld(*b);
    b->clear();
    bodies_.remove(id.index);
}

bool PhysicsWorld::isValid(BodyId id) const { return find(id) != nullptr; }

BodyMotion PhysicsWorld::motion(BodyId id) const {
    const BodyRecord& b = need(id);
    if (b.kinematic) return BodyMotion::Kinematic;
    return b.mass > 0.0f ? BodyMotion::Dynamic : BodyMotion::Static;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord& b = need(id);
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    // Bullet sorts bodies into static and moving ones as they are added, and a trigger sphere
    // belongs in the small list only while kinematic, so the switch needs a removal and a new
    // adding.
    reapply(b);
}

bool PhysicsWorld::isKinematic(BodyId id) const { return need(id).kinematic; }

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRecord& b = need(id);
    if (b.collider.enabled == enabled) return;
    b.collider.enabled = enabled;
    if (enabled) {
        addToWorld(b);
    } else if (b.inWorld) {
        removeFromWorld(b);
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const { return need(id).collider.enabled; }

bool PhysicsWorld::isTrigger(BodyId id) const { return need(id).collider.trigger; }

void PhysicsWorld::setLayer(BodyId id, std::uint32_t layer, std::uint32_t mask) {
    assert(layer < 32);
    BodyRecord& b = need(id);
    b.collider.layer = layer & 31u;
    b.collider.mask = mask;
    // The filter values are handed to Bullet when a body is added, so writing them to the record
    // is not enough. For a disabled body the record suffices, as adding reads it later.
    if (b.inWorld) {
        removeFromWorld(b);
        addToWorld(b);
    }
}

std::uint32_t PhysicsWorld::layer(BodyId id) const { return need(id).collider.layer; }

std::uint32_t PhysicsWorld::mask(BodyId id) const { return need(id).collider.mask; }

std::uint64_t PhysicsWorld::user(BodyId id) const { return need(id).collider.user; }

void PhysicsWorld::setUser(BodyId id, std::uint64_t user) { need(id).collider.user = user; }

glm::vec3 PhysicsWorld::position(BodyId id) const {
    const BodyRecord& b = need(id);
    const btTransform& t = b.rigid->getWorldTransform();
    // Takes the turned offset off the centre of mass to get back to the origin that the settings
    // and `setPose` speak of.
    return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * b.centreOfMass;
}

glm::quat PhysicsWorld::rotation(BodyId id) const { return toGlm(need(id).rigid->getWorldTransform().getRotation()); }

// Places a body at once, without sweeping what lies between. Contacts with what it now overlaps
// are found by the next step.
void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord& b = need(id);
    btRigidBody& r = *b.rigid;
    const btTransform t = bodyTransform(position, glm::normalize(rotation), b.centreOfMass);
    r.setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the gap between its two transforms.
    // Writing both keeps the placement from being read as a very fast movement.
    r.setInterpolationWorldTransform(t);
    // Only a dynamic body turns under forces; the others' world inertia stays zero however they turn.
    if (isDynamic(b)) r.updateInertiaTensor();
    if (!b.inWorld) return;
    // Only the scene's world has a broadphase to keep up to date.
    if (b.place == BodyPlace::Scene) {
        world_->updateSingleAabb(&r);
        noteStaticBounds(b);
    }
    // Wakes the body, and lets a moved static body be tested against resting ones.
    r.activate(true);
}

void PhysicsWorld::setPosition(BodyId id, glm::vec3 position) { setPose(id, position, rotation(id)); }

void PhysicsWorld::setRotation(BodyId id, glm::quat rotation) { setPose(id, position(id), rotation); }

glm::vec3 PhysicsWorld::centreOfMass(BodyId id) const { return toGlm(need(id).rigid->getWorldTransform().getOrigin()); }

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const { return toGlm(need(id).rigid->getLinearVelocity()); }

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord& b = need(id);
    // Static and kinematic bodies have no velocity of their own here, so the call does nothing for
    // them.
    if (!isDynamic(b)) return;
    b.rigid->setLinearVelocity(toBt(velocity));
    if (b.inWorld) b.rigid->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocityRad(BodyId id) const { return toGlm(need(id).rigid->getAngularVelocity()); }

void PhysicsWorld::setAngularVelocityRad(BodyId id, glm::vec3 velocity) {
    BodyRecord& b = need(id);
    if (!isDynamic(b)) return;
    b.rigid->setAngularVelocity(toBt(velocity));
    if (b.inWorld) b.rigid->activate(true);
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool enabled) {
    BodyRecord& b = need(id);
    b.useGravity = enabled;
    btRigidBody& r = *b.rigid;
    // The flag keeps Bullet from giving the body the world's gravity again when it is next added;
    // the line after it changes the gravity that acts now. Both are needed.
    r.setFlags(enabled ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    r.setGravity(enabled && isDynamic(b) ? toBt(gravity_) : btVector3(0, 0, 0));
    if (b.inWorld && isDynamic(b)) r.activate(true);
}

bool PhysicsWorld::gravityEnabled(BodyId id) const { return need(id).useGravity; }

void PhysicsWorld::setFreezeRotation(BodyId id, bool frozen) {
    BodyRecord& b = need(id);
    b.freezeRotation = frozen;
    b.rigid->setAngularFactor(frozen ? 0.0f : 1.0f);
    // The angular factor stops new turning but not turning that is already under way, so that is
    // cleared as well.
    if (frozen) b.rigid->setAngularVelocity(btVector3(0, 0, 0));
}

bool PhysicsWorld::rotationFrozen(BodyId id) const { return need(id).freezeRotation; }

void PhysicsWorld::setContinuousCollision(BodyId id, bool on) {
    BodyRecord& b = need(id);
    b.continuousCollision = on;
    applySweep(b);
}

bool PhysicsWorld::continuousCollision(BodyId id) const { return need(id).continuousCollision; }

float PhysicsWorld::mass(BodyId id) const { return need(id).mass; }

void PhysicsWorld::setMass(BodyId id, float mass) {
    assert(mass > 0.0f);
    BodyRecord& b = need(id);
    // The static state cannot be reached from here: zero, negative and NaN masses are refused, as
    // is the value already set.
    if (!(mass > 0.0f) || b.mass == mass) return;
    b.mass = mass;
    // A kinematic body just remembers the mass; `applyMotion` uses it when the body becomes
    // dynamic.
    if (b.kinematic) return;
    // `b.mass` has already been changed, so `isDynamic` is true even for a body that was static a
    // moment ago. The inverse mass Bullet still holds tells the two apart, and a formerly static
    // body goes on to `reapply`.
    if (b.inWorld && isDynamic(b) && b.rigid->getInvMass() > 0.0f) {
        // Still dynamic: new mass properties in place, no need to leave the world.
        b.rigid->setMassProps(mass, inertiaOf(b, mass));
        b.rigid->updateInertiaTensor();
        return;
    }
    reapply(b);
}

bool PhysicsWorld::isAwake(BodyId id) const { return need(id).rigid->isActive(); }

void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRecord& b = need(id);
    // A push on a disabled body is dropped, not saved for when it is enabled.
    if (!isDynamic(b) || !b.inWorld) return;
    btRigidBody& r = *b.rigid;
    // A sleeping body would not be moved by the step, so it is woken before the push is applied.
    r.activate(true);
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet takes newtons, so the acceleration is multiplied by the mass: 3 units per
            // second squared on 2 kg become 6 N.
            r.applyCentralForce(toBt(force * b.mass));
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so the mass does not enter. The linear factor is
            // applied by hand, as `setLinearVelocity` does not do it.
            r.setLinearVelocity(r.getLinearVelocity() + toBt(force) * r.getLinearFactor());
            break;
    }
}

void PhysicsWorld::addImpulse(BodyId id, glm::vec3 impulse) { addForce(id, impulse, ForceMode::Impulse); }

// Pushes the centre of mass away from `centre`, weaker with distance, and turns nothing, since the
// force acts at the centre of mass.
void PhysicsWorld::addExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    const BodyRecord& b = need(id);
    if (!isDynamic(b) || !b.inWorld) return;
    const glm::vec3 target = centreOfMass(id);
    float strength = force;
    // Strength falls off in a straight line: a force of 100 with radius 10 is 75 at a distance of
    // 2.5, and nothing from 10 on. A radius of zero or less means no falloff and no limit.
    if (radius > 0.0f) {
        const float distance = glm::length(target - centre);
        if (distance >= radius) return;
        strength *= 1.0f - distance / radius;
    }
    // The modifier lowers the source for the direction alone; strength was worked out from the
    // real centre. For a body 3 units to the side at the same height, a modifier of 4 gives the
    // direction 0.6 sideways and 0.8 up.
    glm::vec3 direction = target - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // A body right at the lowered source has no direction to go, so it is pushed straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(id, direction * strength, mode);
}

std::vector<BodyId> PhysicsWorld::explode(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                          std::uint32_t layerMask, ForceMode mode) {
    std::vector<BodyId> found;
    // The returned list holds each body that touches the sphere, triggers and static ones
    // included, even though those get no push. A body whose surface is inside but whose centre of
    // mass is outside the radius is listed as well and not pushed.
    for (const BodyOrMover& collider : overlapSphere(centre, radius, layerMask, true)) {
        if (!collider.isBody()) continue;
        found.push_back(collider.body());
        addExplosionForce(collider.body(), force, centre, radius, upwardsModifier, mode);
    }
    return found;
}

// Brings the Bullet body in line with the record's mass, kinematic flag, gravity, rotation lock
// and sleep setting. The body must be in no world, since Bullet files it by these flags when it is
// added.
void PhysicsWorld::applyMotion(BodyRecord& b) {
    assert(!b.inWorld);
    btRigidBody& r = *b.rigid;
    const bool dynamic = isDynamic(b);
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (dynamic) {
        // Mass is set before gravity, because Bullet turns the gravity's acceleration into a force
        // with the mass it holds at that moment.
        r.setMassProps(b.mass, inertiaOf(b, b.mass));
    } else {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // A body that stops being dynamic loses its speed here, so it does not set off again with
        // an old velocity when it is switched back.
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    }
    r.setCollisionFlags(flags);
    r.updateInertiaTensor();
    r.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    r.setFlags(b.useGravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    r.setGravity(b.useGravity && dynamic ? toBt(gravity_) : btVector3(0, 0, 0));
    r.clearForces();
    // Kinematic bodies must stay awake to be tested against resting ones; so must sleepless bodies.
    const bool sleepless = b.kinematic || (dynamic && !b.canSleep);
    r.forceActivationState(sleepless ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.setDeactivationTime(0.0f);
    // `noteStaticBounds` relies on this, so it must be current before the body is added.
    b.collider.isStatic = !dynamic && !b.kinematic;
}

// Applies a change of kind. A body that was in no world stays out, so a disabled body is not
// enabled by the change.
void PhysicsWorld::reapply(BodyRecord& b) {
    const bool inWorld = b.inWorld;
    if (inWorld) removeFromWorld(b);
    applyMotion(b);
    if (inWorld) addToWorld(b);
}

void PhysicsWorld::addToWorld(BodyRecord& b) {
    if (b.inWorld) return;
    b.inWorld = true;
    // The test for small triggers comes first and needs a shape, so a trigger without shapes goes
    // on to the shapeless world. `place` is stored because the answers to these tests may have
    // changed by the time the body is removed.
    if (isSmallTrigger(b)) {
        b.place = BodyPlace::Small;
        // Remembers its own position in the list, so that removal needs no search.
        b.smallIndex = small_.size();
        small_.push_back(&b);
        return;
    }
    if (!b.collider.hasShape) {
        b.place = BodyPlace::Shapeless;
        shapeless_->addRigidBody(b.rigid.get(), phys::filterGroup(b.collider.layer), phys::filterMask(b.collider.mask));
        ++shapelessCount_;
        return;
    }
    b.place = BodyPlace::Scene;
    world_->addRigidBody(b.rigid.get(), phys::filterGroup(b.collider.layer), phys::filterMask(b.collider.mask));
    noteStaticBounds(b);
}

void PhysicsWorld::noteStaticBounds(const BodyRecord& b) {
    // Triggers and moving bodies do not count as ground, and an empty shape has no useful bounds.
    if (!b.collider.isStatic || b.collider.trigger || !b.collider.hasShape) return;
    btVector3 low, high;
    b.shape->getAabb(b.rigid->getWorldTransform(), low, high);
    const float y = low.y();
    // The value can only sink: raising or removing a static body leaves it where it is. The first
    // solid static body sets it whatever its height, which is why `hasStatic_` is needed.
    if (!hasStatic_ || y < lowestStatic_) lowestStatic_ = y;
    hasStatic_ = true;
}

std::optional<float> PhysicsWorld::lowestStaticPoint() const {
    return hasStatic_ ? std::optional<float>(lowestStatic_) : std::nullopt;
}

void PhysicsWorld::removeFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    b.inWorld = false;
    switch (b.place) {
        case BodyPlace::Small:
            // The last entry takes the freed place and its index is corrected, which keeps removal
            // cheap but changes the order of the list. If the body is itself the last, it is
            // written over itself and then dropped.
            small_[b.smallIndex] = small_.back();
            small_[b.smallIndex]->smallIndex = b.smallIndex;
            small_.pop_back();
            return;
        case BodyPlace::Shapeless:
            shapeless_->removeRigidBody(b.rigid.get());
            --shapelessCount_;
            return;
        case BodyPlace::Scene:
            world_->removeRigidBody(b.rigid.get());
            return;
    }
}

BodyRecord* PhysicsWorld::find(BodyId id) const { return bodies_.find(id.index, id.generation); }

// For calls where a dead handle is a mistake of the caller: the handle must be live, and the
// assertion is the check. Callers that expect dead handles use `find`.
BodyRecord& PhysicsWorld::need(BodyId id) const {
    BodyRecord* b = find(id);
    assert(b && "physics body handle is not valid");
    return *b;
}

// ---- movers ----

MoverId PhysicsWorld::createMover(const MoverSettings& settings) {
    assert(settings.layer < 32);
    const auto slot = movers_.add();
    MoverRecord& m = movers_.at(slot.index);
    m.position = settings.position;
    m.rotation = glm::normalize(settings.rotation);
    m.centre = settings.centre;
    m.radius = std::max(settings.radius, kMinSize);
    m.height = std::max(settings.height, kMinSize);
    m.slopeLimit = settings.slopeLimit;
    m.skinWidth = std::max(settings.skinWidth, kMinSize);
    m.object = std::make_unique<btCollisionObject>();
    m.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    m.object->forceActivationState(DISABLE_DEACTIVATION);
    m.object->setUserPointer(&m.collider);
    m.probe = std::make_unique<btCollisionObject>();
    m.probe->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rebuildMoverShapes(m);

    const MoverId id{slot.index, slot.generation};
    m.collider.id = id;
    m.collider.serial = nextSerial_++;
    m.collider.user = settings.user;
    m.collider.enabled = settings.enabled;
    m.collider.layer = settings.layer & 31u;
    m.collider.mask = settings.mask;
    m.collider.group = settings.group;
    placeMover(m);
    if (m.collider.enabled) addToWorld(m);
    return id;
}

void PhysicsWorld::destroyMover(MoverId id) {
    MoverRecord* m = find(id);
    assert(m);
    if (!m) return;
    // The record owns the Bullet object and its shapes, so the world must let go of the object
    // before the record is reset.
    if (m->inWorld) removeFromWorld(*m);
    *m = MoverRecord{};
    movers_.remove(id.index);
}

bool PhysicsWorld::isValid(MoverId id) const { return find(id) != nullptr; }

void PhysicsWorld::setEnabled(MoverId id, bool enabled) {
    MoverRecord& m = need(id);
    if (m.collider.enabled == enabled) return;
    m.collider.enabled = enabled;
    if (enabled) {
        addToWorld(m);
    } else {
        removeFromWorld(m);
    }
}

bool PhysicsWorld::isEnabled(MoverId id) const { return need(id).collider.enabled; }

void PhysicsWorld::setLayer(MoverId id, std::uint32_t layer, std::uint32_t mask) {
    assert(layer < 32);
    MoverRecord& m = need(id);
    m.collider.layer = layer & 31u;
    m.collider.mask = mask;
    if (m.inWorld) {
        removeFromWorld(m);
        addToWorld(m);
    }
}

std::uint32_t PhysicsWorld::layer(MoverId id) const { return need(id).collider.layer; }

std::uint32_t PhysicsWorld::mask(MoverId id) const { return need(id).collider.mask; }

std::uint64_t PhysicsWorld::user(MoverId id) const { return need(id).collider.user; }

void PhysicsWorld::setUser(MoverId id, std::uint64_t user) { need(id).collider.user = user; }

glm::vec3 PhysicsWorld::position(MoverId id) const { return need(id).position; }

void PhysicsWorld::setPosition(MoverId id, glm::vec3 position) {
    MoverRecord& m = need(id);
    m.position = position;
    placeMover(m);
}

glm::quat PhysicsWorld::rotation(MoverId id) const { return need(id).rotation; }

void PhysicsWorld::setRotation(MoverId id, glm::quat rotation) {
    MoverRecord& m = need(id);
    m.rotation = glm::normalize(rotation);
    placeMover(m);
}

glm::vec3 PhysicsWorld::centre(MoverId id) const { return need(id).centre; }

void PhysicsWorld::setCentre(MoverId id, glm::vec3 centre) {
    MoverRecord& m = need(id);
    m.centre = centre;
    placeMover(m);
}

float PhysicsWorld::radius(MoverId id) const { return need(id).radius; }

void PhysicsWorld::setRadius(MoverId id, float radius) {
    MoverRecord& m = need(id);
    m.radius = std::max(radius, kMinSize);
    rebuildMoverShapes(m);
}

float PhysicsWorld::height(MoverId id) const { return need(id).height; }

void PhysicsWorld::setHeight(MoverId id, float height) {
    MoverRecord& m = need(id);
    m.height = std::max(height, kMinSize);
    rebuildMoverShapes(m);
}

float PhysicsWorld::slopeLimit(MoverId id) const { return need(id).slopeLimit; }

void PhysicsWorld::setSlopeLimit(MoverId id, float degrees) { need(id).slopeLimit = degrees; }

glm::vec3 PhysicsWorld::capsuleCentre(MoverId id) const { return need(id).capsuleCentre(); }

// A disabled mover is simply shifted: it gets the full displacement and a result with no ground,
// sides or ceiling touched. An enabled one goes through the solver, which works on the record and
// the main world.
MoveResult PhysicsWorld::move(MoverId id, glm::vec3 displacement) {
    MoverRecord& m = need(id);
    if (!m.inWorld) {
        m.position += displacement;
        placeMover(m);
        MoveResult result;
        result.moved = displacement;
        return result;
    }
    return phys::MoverSolver(*world_, m).move(displacement);
}

// Makes both capsules anew from the radius, height and skin width. The object leaves the world
// meanwhile, as its old shape is destroyed while it would still be in use.
void PhysicsWorld::rebuildMoverShapes(MoverRecord& m) {
    const bool inWorld = m.inWorld;
    if (inWorld) removeFromWorld(m);
    const float cylinder = std::max(0.0f, m.height - 2.0f * m.radius);
    m.shape = std::make_unique<btCapsuleShape>(m.radius, cylinder);
    // Wider by the skin with the same cylinder: radius 0.5 and skin 0.02 give 0.52, so the probe
    // reaches past the capsule by the gap on all sides.
    m.probeShape = std::make_unique<btCapsuleShape>(m.radius + m.skinWidth, cylinder);
    m.object->setCollisionShape(m.shape.get());
    m.probe->setCollisionShape(m.probeShape.get());
    if (inWorld) addToWorld(m);
}

void PhysicsWorld::placeMover(MoverRecord& m) {
    // The rotation is left at identity because the capsule stands upright; the mover's own turn
    // enters through `capsuleCentre` alone.
    m.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(m.capsuleCentre())));
    if (m.inWorld) world_->updateSingleAabb(m.object.get());
}

void PhysicsWorld::addToWorld(MoverRecord& m) {
    if (m.inWorld) return;
    world_->addCollisionObject(m.object.get(), phys::filterGroup(m.collider.layer), phys::filterMask(m.collider.mask));
    m.inWorld = true;
}

void PhysicsWorld::removeFromWorld(MoverRecord& m) {
    if (!m.inWorld) return;
    world_->removeCollisionObject(m.object.get());
    m.inWorld = false;
}

MoverRecord* PhysicsWorld::find(MoverId id) const { return movers_.find(id.index, id.generation); }

MoverRecord& PhysicsWorld::need(MoverId id) const {
    MoverRecord* m = find(id);
    assert(m && "character mover handle is not valid");
    return *m;
}

// ---- colliders and queries ----

const ColliderRecord* PhysicsWorld::find(BodyOrMover collider) const {
    if (collider.isBody()) {
        const BodyRecord* b = find(collider.body());
        return b ? &b->collider : nullptr;
    }
    if (collider.isMover()) {
        const MoverRecord* m = find(collider.mover());
        return m ? &m->collider : nullptr;
    }
    return nullptr;
}

bool PhysicsWorld::isValid(BodyOrMover collider) const { return find(collider) != nullptr; }

std::uint64_t PhysicsWorld::user(BodyOrMover collider) const {
    const ColliderRecord* record = find(collider);
    assert(record);
    return record ? record->user : 0;
}

// Finds touching colliders in order of creation. A radius of zero, below zero or NaN gives an
// empty list.
std::vector<BodyOrMover> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                                     bool includeTriggers) const {
    std::vector<BodyOrMover> result;
    if (!(radius > 0.0f)) return result;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback callback(layerMask, includeTriggers);
    world_->contactTest(&probe, callback);
    if (includeTriggers) addSmallQueryHits(callback.found, centre, radius, layerMask);
    // Sorting by serial does two jobs: it gives an order that does not depend on Bullet, and it
    // puts repeated reports of one collider next to each other, which `std::unique` needs.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    callback.found.erase(std::unique(callback.found.begin(), callback.found.end()), callback.found.end());
    result.reserve(callback.found.size());
    for (const ColliderRecord* record : callback.found) result.push_back(record->id);
    return result;
}

// Bullet's ray covers its own world; the listed triggers are tested separately and win only when
// strictly nearer. A ray shorter than `kMinQueryLength` hits nothing.
std::optional<QueryHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, std::uint32_t layerMask,
                                              bool includeTriggers) const {
    if (glm::length(to - from) < kMinQueryLength) return std::nullopt;
    RayCallback callback(toBt(from), toBt(to), layerMask, includeTriggers);
    world_->rayTest(toBt(from), toBt(to), callback);
    std::optional<QueryHit> hit;
    if (callback.hasHit())
        hit = hitOf(callback.m_collisionObject, toGlm(callback.m_hitPointWorld), toGlm(callback.m_hitNormalWorld),
                    callback.m_closestHitFraction);
    if (includeTriggers)
        if (auto small = firstSmallHit(from, to, 0.0f, layerMask); small && (!hit || small->fraction < hit->fraction))
            hit = small;
    return hit;
}

std::optional<QueryHit> PhysicsWorld::sweepSphere(glm::vec3 from, glm::vec3 to, float radius, std::uint32_t layerMask,
                                                  bool includeTriggers) const {
    // A ball without size is a ray, and NaN takes this way too.
    if (!(radius > 0.0f)) return raycast(from, to, layerMask, includeTriggers);
    if (glm::length(to - from) < kMinQueryLength) return std::nullopt;  // Bullet asserts on sweeps of no length
    btSphereShape sphere(radius);
    SphereSweepCallback callback(toBt(from), toBt(to), layerMask, includeTriggers);
    const btQuaternion identity = btQuaternion::getIdentity();
    world_->convexSweepTest(&sphere, btTransform(identity, toBt(from)), btTransform(identity, toBt(to)), callback);
    std::optional<QueryHit> hit;
    if (callback.hasHit())
        hit = hitOf(callback.m_hitCollisionObject, toGlm(callback.m_hitPointWorld), toGlm(callback.m_hitNormalWorld),
                    callback.m_closestHitFraction);
    if (includeTriggers)
        if (auto small = firstSmallHit(from, to, radius, layerMask); small && (!hit || small->fraction < hit->fraction))
            hit = small;
    return hit;
}

// Turns a Bullet hit into the world's own terms. An object without a record gives no hit, and a
// normal of no length is replaced by straight up so that callers get a unit vector.
std::optional<QueryHit> PhysicsWorld::hitOf(const btCollisionObject* object, glm::vec3 point, glm::vec3 normal,
                                            float fraction) const {
    const ColliderRecord* record = object ? recordOf(object) : nullptr;
    if (!record) return std::nullopt;
    QueryHit hit;
    hit.collider = record->id;
    hit.user = record->user;
    hit.point = point;
    const float length = glm::length(normal);
    hit.normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    hit.fraction = fraction;
    return hit;
}

}  // namespace mc
