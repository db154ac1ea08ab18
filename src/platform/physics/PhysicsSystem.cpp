#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Stage.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/RigidBody.h"

namespace mc {

namespace {

constexpr float kMinMass = 1e-3f;  // kilograms; a rigid body is never lighter

/// The object's scale in world terms: its own and every parent's, axis by axis.
Vec3 worldScale(const Object& o) {
    Vec3 s = o.localScale();
    for (const Object* p = o.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

std::uint32_t layerOf(const Object& o) { return static_cast<std::uint32_t>(o.layer()) & 31u; }

bool sameShape(const ShapeSettings& a, const ShapeSettings& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.centre == b.centre && a.rotation == b.rotation;
}

bool sameShapes(const std::vector<ShapeSettings>& a, const std::vector<ShapeSettings>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameShape);
}

bool isMover(const Collider& c) { return dynamic_cast<const CharacterMover*>(&c) != nullptr; }

/// The rigid body whose part a collider on `o` is: the nearest on `o` or above it; or null.
RigidBody* owningBody(const Object& o) {
    for (const Object* x = &o; x; x = x->parent())
        if (RigidBody* b = x->get<RigidBody>()) return b;
    return nullptr;
}

/// The group of the body of a collider on `o` (`part` of `body`, if any): a character mover never
/// meets the colliders of its own object and of the objects below it, so they share its group;
/// else the rigid body's object, else `o` itself.
std::uint64_t groupOf(const Object& o, const RigidBody* body) {
    for (const Object* x = &o; x; x = x->parent())
        if (x->get<CharacterMover>()) return x->id();
    return body ? body->object().id() : o.id();
}

/// The shape of `part` in the axes of `body`'s object.
ShapeSettings partShape(const RigidBody& body, const Collider& part) {
    const Object& root = body.object();
    const Object& on = part.object();
    ShapeSettings s = part.shape(worldScale(on));
    if (&on == &root) return s;
    // From the body's object down to the part's through the local poses only, so that the shape
    // stays bit for bit the same however the body moves.
    Mat4 toPart(1.0f);
    Quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Object* x = &on; x && x != &root; x = x->parent()) {
        toPart = glm::translate(Mat4(1.0f), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
                 glm::scale(Mat4(1.0f), x->localScale()) * toPart;
        turn = x->localRotation() * turn;
    }
    turn = glm::normalize(turn);
    const Vec3 origin = Vec3(toPart * Vec4(0.0f, 0.0f, 0.0f, 1.0f)) * worldScale(root);
    s.centre = origin + turn * s.centre;
    s.rotation = turn;
    return s;
}

}  // namespace

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<PhysicsWorld>()), particles_(std::make_unique<ParticleSimulation>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system must not call back into it.
    auto unlist = [](auto& list) {
        for (auto* item : list)
            if (item) item->listedBy_ = nullptr;
    };
    unlist(colliders_);
    unlist(bodies_);
    unlist(movers_);
    unlist(motors_);
    unlist(systems_);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::physicsStep(Stage& world, float dt) {
    compactLists();
    // Objects that code moved, reshaped or switched bring their bodies along. Refreshing may list
    // more components (a rigid body's triggers); they wait for the next step.
    const std::size_t colliderCount = colliders_.size();
    for (std::size_t i = 0; i < colliderCount; ++i)
        if (Collider* c = colliders_[i]) sync(*c);
    const std::size_t bodyCount = bodies_.size();
    for (std::size_t i = 0; i < bodyCount; ++i)
        if (RigidBody* b = bodies_[i]) sync(*b);
    const std::size_t moverCount = movers_.size();
    for (std::size_t i = 0; i < moverCount; ++i)
        if (CharacterMover* m = movers_[i]) refresh(*m);
    const std::size_t systemCount = systems_.size();
    for (std::size_t i = 0; i < systemCount; ++i)
        if (ParticleSystem* p = systems_[i]) refresh(*p);
    const std::size_t motorCount = motors_.size();
    for (std::size_t i = 0; i < motorCount; ++i) {
        CharacterMotor* m = motors_[i];
        if (m && m->active_) world.guarded([&] { m->step(dt); }, m->typeName());
    }
    const std::optional<float> limit = fallLimit();
    catchFallenMovers(limit);

    // Keys retired before this step end their contacts in this step's events; later ones wait.
    due_.clear();
    std::swap(due_, retiring_);
    world_->step(dt);
    writeBack(limit);
    handOutContacts(world);
    particles_->step(dt, *world_);
    handOutParticleHits(world);
    for (const std::uint64_t key : due_) eraseKey(key);
}

BodyId PhysicsSystem::bodyOf(const RigidBody& body) const { return body.body_; }

void PhysicsSystem::sceneChanging(Stage&) {
    // The old scene's components are gone by now; any still listed start again in the new world.
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->key_ = 0;
        c->body_ = {};
    }
    for (CharacterMover* m : movers_) {
        if (!m) continue;
        m->key_ = 0;
        m->mover_ = {};
    }
    for (RigidBody* b : bodies_) {
        if (!b) continue;
        b->key_ = 0;
        b->body_ = {};
    }
    for (ParticleSystem* p : systems_) {
        if (!p) continue;
        p->key_ = 0;
        p->system_ = {};
    }
    world_ = std::make_unique<PhysicsWorld>();
    particles_ = std::make_unique<ParticleSimulation>();
    fallLimit_.reset();
    for (std::size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i].live) eraseKey(std::uint64_t{owners_[i].generation} << 32 | (i + 1));
    retiring_.clear();
}

std::optional<float> PhysicsSystem::fallLimit() const {
    if (fallLimit_) return fallLimit_;
    if (const std::optional<float> lowest = world_->lowestStaticPoint()) return *lowest - kFallDepth;
    return std::nullopt;
}

void PhysicsSystem::catchFallenMovers(std::optional<float> limit) {
    if (!limit) return;
    for (CharacterMover* m : movers_) {
        if (!m || !m->key_ || !m->active_) continue;
        Object& o = m->object();
        if (!(o.position().y < *limit)) continue;
        // Below the world: back to where it last stood, its fall forgotten.
        o.setPosition(m->safePosition_);
        world_->setPosition(m->mover_, m->safePosition_);
        m->syncedPosition_ = o.position();
        m->grounded_ = false;
        if (CharacterMotor* motor = o.get<CharacterMotor>()) motor->motor_.stop();
    }
}

void PhysicsSystem::writeBack(std::optional<float> limit) {
    for (RigidBody* b : bodies_) {
        if (!b || !b->active_ || !b->key_ || world_->motion(b->body_) != BodyMotion::Dynamic) continue;
        Vec3 position = world_->position(b->body_);
        Quat rotation = world_->rotation(b->body_);
        if (limit && position.y < *limit) {
            // Below the world: back to its last safe pose, at rest.
            world_->setPose(b->body_, b->safePosition_, b->safeRotation_);
            world_->setLinearVelocity(b->body_, Vec3(0.0f));
            world_->setAngularVelocityRad(b->body_, Vec3(0.0f));
            position = world_->position(b->body_);
            rotation = world_->rotation(b->body_);
        } else if (!world_->isAwake(b->body_)) {
            // At rest somewhere: a safe place to come back to.
            b->safePosition_ = position;
            b->safeRotation_ = rotation;
        }
        Object& o = b->object();
        o.setPosition(position);
        o.setRotation(rotation);
        // Read back: the next step compares with what the object holds, to see code move it.
        b->syncedPosition_ = o.position();
        b->syncedRotation_ = o.rotation();
    }
}

// ---------------------------------------------------------------------------------------------
// Hand-out

template <class Call>
void PhysicsSystem::deliver(Stage& world, Object& object, bool stay, const Call& call) {
    // Components are never removed during a step; those that calls add wait for the next event.
    // Each behaviour is checked again just before its call. A lasting trigger contact goes only to
    // the classes that listen for it.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = object.components()[i].get();
        const TypeInfo& type = c->typeInfo();
        if (!type.behaviour || (stay && !type.moments.triggerStay)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->started() || !b->isActiveAndEnabled()) continue;
        world.guarded([&] { call(*b); }, b->typeName());
    }
}

void PhysicsSystem::countOpen(std::uint64_t key, int change) {
    if (Owner* o = owner(key)) o->openTriggers = std::max(0, o->openTriggers + change);
}

void PhysicsSystem::handOutContacts(Stage& world) {
    const std::vector<ContactEvent>& events = world_->contactEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        // Every trigger end follows its begin: the count of each side tells whether it is in one.
        if (e.kind == ContactKind::TriggerBegin || e.kind == ContactKind::TriggerEnd) {
            const int change = e.kind == ContactKind::TriggerBegin ? 1 : -1;
            countOpen(e.a.user, change);
            countOpen(e.b.user, change);
        }
        Collider* a = colliderOf(e.a.user);
        Collider* b = colliderOf(e.b.user);
        if (!a || !b) continue;
        auto side = [&](const ContactSide& self, Collider& other, Vec3 normal) {
            if (self.removed) return;
            Collider* me = receiverOf(self.user);
            if (!me || !me->object().activeInHierarchy()) return;
            switch (e.kind) {
                case ContactKind::TriggerBegin:
                    deliver(world, me->object(), false, [&](Behaviour& x) { x.onTriggerBegin(other); });
                    break;
                case ContactKind::TriggerStay:
                    deliver(world, me->object(), true, [&](Behaviour& x) { x.onTriggerStay(other); });
                    break;
                case ContactKind::TriggerEnd:
                    deliver(world, me->object(), false, [&](Behaviour& x) { x.onTriggerEnd(other); });
                    break;
                case ContactKind::CollisionBegin: {
                    const Collision collision{&other, &other.object(), e.point, normal};
                    deliver(world, me->object(), false, [&](Behaviour& x) { x.onCollisionBegin(collision); });
                    break;
                }
            }
        };
        side(e.a, *b, e.normal);
        side(e.b, *a, -e.normal);
    }
}

void PhysicsSystem::handOutParticleHits(Stage& world) {
    const std::vector<ParticleHit>& hits = particles_->hits();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Owner* from = owner(hits[i].systemUser);
        ParticleSystem* system = from ? from->particles.get() : nullptr;
        Collider* hit = receiverOf(hits[i].colliderUser);
        if (!system || !hit || !hit->object().activeInHierarchy()) continue;
        Object& source = system->object();
        deliver(world, hit->object(), false, [&](Behaviour& x) { x.onParticleHit(source); });
    }
}

// ---------------------------------------------------------------------------------------------
// Owners of keys

// A key is its owner's slot (from 1, in the low half) and the slot's generation (the high half), so
// that it is never 0 and a key of a freed owner never names the next owner of its slot.

std::uint64_t PhysicsSystem::newKey() {
    std::uint32_t index;
    if (!freeOwners_.empty()) {
        index = freeOwners_.back();
        freeOwners_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(owners_.size());
        owners_.emplace_back();
    }
    OwnerSlot& slot = owners_[index];
    slot.live = true;
    ++slot.generation;
    return std::uint64_t{slot.generation} << 32 | (std::uint64_t{index} + 1);
}

void PhysicsSystem::eraseKey(std::uint64_t key) {
    if (!owner(key)) return;
    const auto index = static_cast<std::uint32_t>((key & 0xffffffffu) - 1);
    OwnerSlot& slot = owners_[index];
    if (slot.owner.standIn) spareLikenesses_.push_back(std::move(slot.owner.standIn));
    slot.owner = Owner{};
    slot.live = false;
    freeOwners_.push_back(index);
}

PhysicsSystem::Owner* PhysicsSystem::owner(std::uint64_t key) {
    return const_cast<Owner*>(std::as_const(*this).owner(key));
}

const PhysicsSystem::Owner* PhysicsSystem::owner(std::uint64_t key) const {
    const std::uint64_t index = (key & 0xffffffffu) - 1;
    if ((key & 0xffffffffu) == 0 || index >= owners_.size()) return nullptr;
    const OwnerSlot& slot = owners_[index];
    return slot.live && slot.generation == (key >> 32) ? &slot.owner : nullptr;
}

BodySettings& PhysicsSystem::freshSettings() {
    // A new body's settings from their defaults, in the shape list that earlier bodies grew.
    std::vector<ShapeSettings> shapes = std::move(bodyScratch_.shapes);
    shapes.clear();
    bodyScratch_ = BodySettings{};
    bodyScratch_.shapes = std::move(shapes);
    return bodyScratch_;
}

void PhysicsSystem::retire(std::uint64_t key) {
    Owner* o = owner(key);
    if (!o || o->retired) return;
    o->retired = true;
    retiring_.push_back(key);
}

bool PhysicsSystem::inOpenContact(std::uint64_t key) const {
    const Owner* o = owner(key);
    return o && o->openTriggers > 0;
}

void PhysicsSystem::keepLikeness(std::uint64_t key, Collider& collider) {
    // The collider is about to be destroyed, but the survivors of its open trigger contacts hear
    // their ends with the next step: they get a detached likeness of it and its object (name, tag,
    // layer, pose, the collider's fields), which lives until that step has been handed out.
    const Owner* o = owner(key);
    if (!o || o->standIn || !inOpenContact(key)) return;
    const Object& source = collider.object();
    // A spare likeness of the same collider class is renewed rather than a new one made, so that
    // bullets ending in contacts allocate nothing; renewing gives it new handles.
    std::unique_ptr<Object> likeness;
    Component* copy = nullptr;
    for (auto& spare : spareLikenesses_) {
        Collider* c = spare->get<Collider>();
        if (!c || &c->typeInfo() != &collider.typeInfo()) continue;
        likeness = std::move(spare);
        spare = std::move(spareLikenesses_.back());
        spareLikenesses_.pop_back();
        likeness->renew();
        likeness->setName(source.name());
        copy = likeness->get<Collider>();
        break;
    }
    if (!likeness) {
        likeness = std::make_unique<Object>(collider.stage(), source.name());
        copy = likeness->addByName(collider.typeName());
    }
    likeness->setTag(source.tag());
    likeness->setLayer(source.layer());
    likeness->setPosition(source.position());
    likeness->setRotation(source.rotation());
    likeness->setLocalScale(worldScale(source));
    if (copy) {
        for (const FieldInfo& f : collider.typeInfo().fields) f.copy(*copy, collider, [](Object* x) { return x; });
    }
    // Taken up again: the likeness's making may have added owners.
    owner(key)->standIn = std::move(likeness);
}

Collider* PhysicsSystem::colliderOf(std::uint64_t key) const {
    const Owner* o = owner(key);
    if (!o) return nullptr;
    if (Collider* c = o->collider.get()) return c;
    return o->standIn ? o->standIn->get<Collider>() : nullptr;
}

Collider* PhysicsSystem::receiverOf(std::uint64_t key) const {
    const Owner* o = owner(key);
    return o ? o->collider.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    for (const BodyOrMover& found : world_->overlapSphere(centre, radius, layerMask, true)) {
        const Owner* o = owner(world_->user(found));
        if (!o) continue;
        if (const RigidBody* body = o->rigidBody.get()) {
            for (Collider* c : body->parts_)
                if (!c->isTrigger && c->active_) out.push_back(c);
        } else if (Collider* c = o->collider.get()) {
            out.push_back(c);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsSystem::refresh(Collider& c) {
    if (auto* m = dynamic_cast<CharacterMover*>(&c)) {
        refresh(*m);
        return;
    }
    enlist(colliders_, c);
    RigidBody* owner = owningBody(c.object());
    if (owner != c.rigid_) {
        if (owner) {
            refresh(*owner);  // takes the collider among its parts
        } else {
            detach(c);
        }
    }
    if (c.key_ && groupOf(c.object(), c.rigid_) != c.syncedGroup_) dropBody(c);
    sync(c);
    if (c.rigid_ && !c.isTrigger) sync(*c.rigid_);
}

void PhysicsSystem::sync(Collider& c) {
    enlist(colliders_, c);
    Object& o = c.object();
    if (c.rigid_ && !c.isTrigger) {
        // One of the rigid body's shapes: the body's own sync places it.
        if (c.key_) dropBody(c);
        return;
    }
    if (!c.active_) {
        if (c.key_ && c.bodyEnabled_) world_->setEnabled(c.body_, false);
        c.bodyEnabled_ = false;
        return;
    }
    // A trigger on a rigid body's object or below it is a kinematic body of its own that follows
    // its object.
    const bool follower = c.rigid_ != nullptr;
    if (c.key_ && (c.bodyTrigger_ != c.isTrigger || c.bodyKinematic_ != follower)) dropBody(c);
    if (!c.key_) {
        makeBody(c, follower);
        return;
    }
    // A collider whose object kept its world pose keeps its scale and place: only its own fields
    // can have changed, and a still one leaves its body alone.
    const std::uint64_t stamp = o.poseStamp();
    const bool moved = stamp != c.syncedStamp_;
    if (moved) {
        c.syncedWorldScale_ = worldScale(o);
        c.syncedStamp_ = stamp;
    }
    const ShapeSettings shape = c.shape(c.syncedWorldScale_);
    if (!sameShape(shape, c.syncedShape_)) {
        world_->setShapes(c.body_, {shape});
        c.syncedShape_ = shape;
    }
    if (moved) {
        const Vec3 position = o.position();
        const Quat rotation = o.rotation();
        if (position != c.syncedPosition_ || rotation != c.syncedRotation_) {
            world_->setPose(c.body_, position, rotation);
            c.syncedPosition_ = position;
            c.syncedRotation_ = rotation;
        }
    }
    if (layerOf(o) != c.syncedLayer_ || c.layerMask() != c.syncedMask_) {
        c.syncedLayer_ = layerOf(o);
        c.syncedMask_ = c.layerMask();
        world_->setLayer(c.body_, c.syncedLayer_, c.syncedMask_);
    }
    if (!c.bodyEnabled_) {
        world_->setEnabled(c.body_, true);
        c.bodyEnabled_ = true;
    }
}

void PhysicsSystem::makeBody(Collider& c, bool follower) {
    Object& o = c.object();
    BodySettings& s = freshSettings();
    c.syncedStamp_ = o.poseStamp();
    c.syncedWorldScale_ = worldScale(o);
    c.bodyEnabled_ = true;
    c.syncedShape_ = c.shape(c.syncedWorldScale_);
    c.syncedPosition_ = o.position();
    c.syncedRotation_ = o.rotation();
    c.syncedLayer_ = layerOf(o);
    c.syncedMask_ = c.layerMask();
    c.syncedGroup_ = groupOf(o, c.rigid_);
    c.bodyTrigger_ = c.isTrigger;
    c.bodyKinematic_ = follower;
    s.shapes.push_back(c.syncedShape_);
    s.position = c.syncedPosition_;
    s.rotation = c.syncedRotation_;
    s.kinematic = follower;
    s.trigger = c.isTrigger;
    s.layer = c.syncedLayer_;
    s.mask = c.syncedMask_;
    s.group = c.syncedGroup_;
    c.key_ = newKey();
    owner(c.key_)->collider = &c;
    s.user = c.key_;
    c.body_ = world_->createBody(s);
}

void PhysicsSystem::dropBody(Collider& c) {
    retire(c.key_);
    world_->destroyBody(c.body_);
    c.key_ = 0;
    c.body_ = {};
}

void PhysicsSystem::detach(Collider& c) {
    RigidBody* b = c.rigid_;
    if (!b) return;
    c.rigid_ = nullptr;
    // The body's shapes lose it with the body's next sync.
    b->parts_.erase(std::remove(b->parts_.begin(), b->parts_.end(), &c), b->parts_.end());
}

void PhysicsSystem::release(Collider& c) {
    // Likenesses first, while the collider still stands: for its own body and, when it is the
    // shape that names a rigid body in contacts, for that body.
    if (c.key_) keepLikeness(c.key_, c);
    if (c.rigid_ && c.rigid_->key_) {
        const Owner* o = owner(c.rigid_->key_);
        if (o && o->collider.get() == &c) keepLikeness(c.rigid_->key_, c);
    }
    if (auto* m = dynamic_cast<CharacterMover*>(&c)) {
        forget(*m);
        return;
    }
    forget(c);
}

void PhysicsSystem::forget(Collider& c) {
    if (c.key_) dropBody(c);
    detach(c);
    delist(colliders_, c);
}

void PhysicsSystem::forget(CharacterMover& m) {
    if (m.key_) {
        retire(m.key_);
        world_->destroyMover(m.mover_);
        m.key_ = 0;
        m.mover_ = {};
    }
    delist(movers_, m);
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

void PhysicsSystem::gatherParts(RigidBody& b) {
    enlist(bodies_, b);
    // The colliders of its object and of the objects below it, down to the next rigid body, in
    // the order of the tree (depth first).
    std::vector<Collider*>& found = foundScratch_;
    std::vector<const Object*>& open = openScratch_;
    found.clear();
    open.clear();
    open.push_back(&b.object());
    while (!open.empty()) {
        const Object* x = open.back();
        open.pop_back();
        if (x != &b.object() && x->get<RigidBody>()) continue;
        for (const auto& component : x->components())
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && !isMover(*c)) found.push_back(c);
        const auto& children = x->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) open.push_back(*it);
    }
    // Detaching edits the body's list: walk a copy of it.
    std::vector<Collider*>& former = formerScratch_;
    former.assign(b.parts_.begin(), b.parts_.end());
    for (Collider* c : former)
        if (std::find(found.begin(), found.end(), c) == found.end()) detach(*c);
    for (Collider* c : found) {
        if (c->rigid_ != &b) {
            detach(*c);
            c->rigid_ = &b;
        }
        enlist(colliders_, *c);
    }
    if (b.parts_.capacity() < found.size()) takeSpare(spareParts_, b.parts_);
    b.parts_.assign(found.begin(), found.end());
}

template <class T>
void PhysicsSystem::takeSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    if (spares.empty()) return;
    list = std::move(spares.back());
    spares.pop_back();
}

template <class T>
void PhysicsSystem::keepSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    if (list.capacity() == 0) return;
    list.clear();
    spares.push_back(std::move(list));
    list = {};
}

void PhysicsSystem::refresh(RigidBody& b) {
    gatherParts(b);
    if (b.key_ && groupOf(b.object(), nullptr) != b.syncedGroup_) dropBody(b);
    sync(b);
}

void PhysicsSystem::sync(RigidBody& b) {
    enlist(bodies_, b);
    Object& o = b.object();
    if (!b.active_) {
        if (b.key_) world_->setEnabled(b.body_, false);
        return;
    }
    if (!b.key_) {
        makeBody(b);
        return;
    }
    std::vector<ShapeSettings>& shapes = shapeScratch_;
    shapes.clear();
    std::uint32_t mask = 0;
    Collider* named = nullptr;
    for (Collider* c : b.parts_) {
        if (c->isTrigger || !c->active_) continue;
        shapes.push_back(partShape(b, *c));
        mask |= c->layerMask();
        if (!named) named = c;
    }
    if (shapes.empty()) mask = kAllLayers;
    if (named) owner(b.key_)->collider = named;
    if (!sameShapes(shapes, b.syncedShapes_)) {
        world_->setShapes(b.body_, shapes);
        if (b.syncedShapes_.capacity() < shapes.size()) takeSpare(spareShapes_, b.syncedShapes_);
        b.syncedShapes_.assign(shapes.begin(), shapes.end());
    }
    if (world_->isKinematic(b.body_) != b.isKinematic) world_->setKinematic(b.body_, b.isKinematic);
    const float mass = std::max(b.mass, kMinMass);
    if (world_->mass(b.body_) != mass) world_->setMass(b.body_, mass);
    if (world_->gravityEnabled(b.body_) != b.useGravity) world_->setGravityEnabled(b.body_, b.useGravity);
    if (world_->rotationFrozen(b.body_) != b.freezeRotation) world_->setFreezeRotation(b.body_, b.freezeRotation);
    if (world_->continuousCollision(b.body_) != b.continuousCollision)
        world_->setContinuousCollision(b.body_, b.continuousCollision);
    const Vec3 position = o.position();
    const Quat rotation = o.rotation();
    if (position != b.syncedPosition_ || rotation != b.syncedRotation_) {
        // Kinematic bodies follow their object; code that moves a dynamic body's object teleports it.
        world_->setPose(b.body_, position, rotation);
        b.syncedPosition_ = position;
        b.syncedRotation_ = rotation;
        b.safePosition_ = position;
        b.safeRotation_ = rotation;
    }
    if (layerOf(o) != b.syncedLayer_ || mask != b.syncedMask_) {
        b.syncedLayer_ = layerOf(o);
        b.syncedMask_ = mask;
        world_->setLayer(b.body_, b.syncedLayer_, b.syncedMask_);
    }
    world_->setEnabled(b.body_, true);
}

void PhysicsSystem::makeBody(RigidBody& b) {
    Object& o = b.object();
    BodySettings& s = freshSettings();
    std::uint32_t mask = 0;
    Collider* named = nullptr;
    for (Collider* c : b.parts_) {
        if (c->isTrigger || !c->active_) continue;
        s.shapes.push_back(partShape(b, *c));
        mask |= c->layerMask();
        if (!named) named = c;
    }
    if (b.syncedShapes_.capacity() < s.shapes.size()) takeSpare(spareShapes_, b.syncedShapes_);
    b.syncedShapes_.assign(s.shapes.begin(), s.shapes.end());
    b.syncedPosition_ = o.position();
    b.syncedRotation_ = o.rotation();
    b.safePosition_ = b.syncedPosition_;
    b.safeRotation_ = b.syncedRotation_;
    b.syncedLayer_ = layerOf(o);
    b.syncedMask_ = s.shapes.empty() ? kAllLayers : mask;
    b.syncedGroup_ = groupOf(o, nullptr);
    s.position = b.syncedPosition_;
    s.rotation = b.syncedRotation_;
    s.mass = std::max(b.mass, kMinMass);
    s.kinematic = b.isKinematic;
    s.useGravity = b.useGravity;
    s.freezeRotation = b.freezeRotation;
    s.continuousCollision = b.continuousCollision;
    s.layer = b.syncedLayer_;
    s.mask = b.syncedMask_;
    s.group = b.syncedGroup_;
    b.key_ = newKey();
    Owner& own = *owner(b.key_);
    own.rigidBody = &b;
    own.collider = named;
    s.user = b.key_;
    b.body_ = world_->createBody(s);
    // Its solid parts now are this body's shapes, and its triggers follow it.
    for (Collider* c : b.parts_) sync(*c);
}

void PhysicsSystem::release(RigidBody& b) {
    if (b.key_)
        if (Collider* named = receiverOf(b.key_)) keepLikeness(b.key_, *named);
    forget(b);
}

void PhysicsSystem::dropBody(RigidBody& b) {
    retire(b.key_);
    world_->destroyBody(b.body_);
    b.key_ = 0;
    b.body_ = {};
}

void PhysicsSystem::forget(RigidBody& b) {
    if (b.key_) dropBody(b);
    // Its parts stand on their own again (or go with it). Its lists serve the next rigid body.
    for (Collider* c : b.parts_) c->rigid_ = nullptr;
    keepSpare(spareParts_, b.parts_);
    keepSpare(spareShapes_, b.syncedShapes_);
    delist(bodies_, b);
}
// ---------------------------------------------------------------------------------------------
// Character movers and motors

void PhysicsSystem::refresh(CharacterMover& m) {
    enlist(movers_, m);
    Object& o = m.object();
    const ShapeSettings shape = m.shape(worldScale(o));
    if (!m.key_) {
        if (!m.active_) return;
        MoverSettings s;
        m.syncedShape_ = shape;
        m.syncedPosition_ = o.position();
        m.syncedRotation_ = o.rotation();
        m.syncedLayer_ = layerOf(o);
        m.syncedMask_ = m.layerMask();
        m.syncedSlope_ = m.slopeLimit;
        m.safePosition_ = m.syncedPosition_;
        s.position = m.syncedPosition_;
        s.rotation = m.syncedRotation_;
        s.centre = shape.centre;
        s.radius = shape.radius;
        s.height = shape.height;
        s.slopeLimit = m.slopeLimit;
        s.skinWidth = m.skinWidth;
        s.layer = m.syncedLayer_;
        s.mask = m.syncedMask_;
        s.group = o.id();
        m.key_ = newKey();
        owner(m.key_)->collider = &m;
        s.user = m.key_;
        m.mover_ = world_->createMover(s);
        return;
    }
    // A disabled mover is still placed, so that its moves translate from where its object is.
    const Vec3 position = o.position();
    if (position != m.syncedPosition_) {
        world_->setPosition(m.mover_, position);
        m.syncedPosition_ = position;
    }
    const Quat rotation = o.rotation();
    if (rotation != m.syncedRotation_) {
        world_->setRotation(m.mover_, rotation);
        m.syncedRotation_ = rotation;
    }
    if (!sameShape(shape, m.syncedShape_)) {
        if (shape.centre != m.syncedShape_.centre) world_->setCentre(m.mover_, shape.centre);
        if (shape.radius != m.syncedShape_.radius) world_->setRadius(m.mover_, shape.radius);
        if (shape.height != m.syncedShape_.height) world_->setHeight(m.mover_, shape.height);
        m.syncedShape_ = shape;
    }
    if (m.slopeLimit != m.syncedSlope_) {
        world_->setSlopeLimit(m.mover_, m.slopeLimit);
        m.syncedSlope_ = m.slopeLimit;
    }
    if (layerOf(o) != m.syncedLayer_ || m.layerMask() != m.syncedMask_) {
        m.syncedLayer_ = layerOf(o);
        m.syncedMask_ = m.layerMask();
        world_->setLayer(m.mover_, m.syncedLayer_, m.syncedMask_);
    }
    world_->setEnabled(m.mover_, m.active_);
}

MoveResult PhysicsSystem::move(CharacterMover& m, Vec3 displacement) {
    refresh(m);
    Object& o = m.object();
    if (!m.key_) {
        o.setPosition(o.position() + displacement);
        MoveResult result;
        result.moved = displacement;
        return result;
    }
    const MoveResult result = world_->move(m.mover_, displacement);
    o.setPosition(world_->position(m.mover_));
    m.syncedPosition_ = o.position();
    if (result.grounded && m.active_) m.safePosition_ = m.syncedPosition_;
    return result;
}

void PhysicsSystem::refresh(CharacterMotor& motor) { enlist(motors_, motor); }

void PhysicsSystem::release(CharacterMotor& motor) { delist(motors_, motor); }

// ---------------------------------------------------------------------------------------------
// Particle systems

void PhysicsSystem::refresh(ParticleSystem& p) {
    enlist(systems_, p);
    if (!p.active_) {
        if (p.key_) particles_->stop(p.system_, true);
        return;
    }
    if (!p.key_) {
        p.key_ = newKey();
        owner(p.key_)->particles = &p;
        p.system_ = particles_->createSystem(p.settings(p.key_));
        return;
    }
    particles_->setSettings(p.system_, p.settings(p.key_));
}

void PhysicsSystem::release(ParticleSystem& p) {
    if (p.key_) {
        particles_->destroySystem(p.system_);
        eraseKey(p.key_);
        p.key_ = 0;
        p.system_ = {};
    }
    delist(systems_, p);
}

// ---------------------------------------------------------------------------------------------
// Lists

template <class T>
void PhysicsSystem::enlist(std::vector<T*>& list, T& item) {
    if (item.listedBy_) return;
    item.listedBy_ = this;
    item.listIndex_ = list.size();
    list.push_back(&item);
}

template <class T>
void PhysicsSystem::delist(std::vector<T*>& list, T& item) {
    if (!item.listedBy_) return;
    item.listedBy_ = nullptr;
    list[item.listIndex_] = nullptr;
    listsHaveGaps_ = true;
}

void PhysicsSystem::compactLists() {
    if (!listsHaveGaps_) return;
    listsHaveGaps_ = false;
    auto compact = [](auto& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->listIndex_ = kept;
            list[kept++] = list[i];
        }
        list.resize(kept);
    };
    compact(colliders_);
    compact(bodies_);
    compact(movers_);
    compact(motors_);
    compact(systems_);
}

}  // namespace mc
