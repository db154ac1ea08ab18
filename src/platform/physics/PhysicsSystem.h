#pragma once
// The engine's physics moment: keeps the physics world of the running scene in line with the
// scene's colliders, rigid bodies, character movers and particle systems, steps it once per
// fixed step and hands the contact events and particle hits to the behaviours.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/physics/ParticleSimulation.h"
#include "platform/physics/PhysicsWorld.h"

namespace mc {

class Behaviour;
class CharacterMotor;
class CharacterMover;
class Collider;
class Object;
class ParticleSystem;
class RigidBody;

/// Owns the running scene's `PhysicsWorld` (a fresh one for every scene) and the particle
/// simulation. Each fixed step: motors walk, moved objects move their bodies, the world steps,
/// dynamic bodies move their objects, then contact events and particle hits reach the enabled
/// behaviours of the objects involved, in event order.
class PhysicsSystem : public System {
public:
    /// An empty world and particle simulation, for the first scene.
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// One fixed step of `dt` seconds (see the class comment).
    void physicsStep(Stage& world, float dt) override;
    /// Drops the old scene's world and starts an empty one.
    void sceneChanging(Stage& world) override;

    /// The physics world of the running scene.
    PhysicsWorld& physics() { return *world_; }
    const PhysicsWorld& physics() const { return *world_; }
    /// The particle systems of the running scene.
    ParticleSimulation& particles() { return *particles_; }
    const ParticleSimulation& particles() const { return *particles_; }

    /// How far below the lowest solid static collider of the scene the default fall limit lies,
    /// world units.
    static constexpr float kFallDepth = 50.0f;
    /// Sets the height (world y) below which a falling mover or dynamic body is brought back to
    /// its last safe place; nothing: `kFallDepth` below the lowest solid static collider (no limit
    /// while the scene has none). A new scene starts with the default.
    void setFallLimit(std::optional<float> y) { fallLimit_ = y; }
    /// The fall limit in force now (world y), or nothing.
    std::optional<float> fallLimit() const;

    /// Every enabled collider on the layers of `layerMask` that touches the sphere (triggers and
    /// character movers included), in the order the colliders were made.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = kAllLayers) const;

    // For the physics components: each brings its part of the world in line with itself.
    /// Makes, moves, reshapes, enables or disables the body of `collider` as it now stands.
    void refresh(Collider& collider);
    /// The same for a rigid body's own body (and the colliders of its object).
    void refresh(RigidBody& body);
    /// The same for a character mover.
    void refresh(CharacterMover& mover);
    /// Lists a motor for the physics steps.
    void refresh(CharacterMotor& motor);
    /// Makes or updates the emitter of a particle system.
    void refresh(ParticleSystem& system);
    /// Removes the body of a collider that is going away.
    void release(Collider& collider);
    /// Removes the body of a rigid body that is going away.
    void release(RigidBody& body);
    /// Forgets a motor that is going away.
    void release(CharacterMotor& motor);
    /// Removes the body of a collider that is being deleted without having been destroyed in the
    /// scene (its object never became active), and stops listing it.
    void forget(Collider& collider);
    /// The same for a rigid body.
    void forget(RigidBody& body);
    /// The same for a character mover.
    void forget(CharacterMover& mover);
    /// Removes the emitter of a particle system that is going away.
    void release(ParticleSystem& system);
    /// The body of a rigid body's object in the world, or an invalid handle while it has none.
    BodyId bodyOf(const RigidBody& body) const;
    /// Moves a mover's object by `displacement` through the world (see `CharacterMover::move`).
    MoveResult move(CharacterMover& mover, Vec3 displacement);

private:
    /// Who a body's, mover's or emitter's user value names.
    struct Owner {
        Ref<Collider> collider;           ///< the collider its contacts name
        Ref<RigidBody> rigidBody;         ///< set for a rigid body's own body
        Ref<ParticleSystem> particles;    ///< set for an emitter
        std::unique_ptr<Object> standIn;  ///< the likeness of a destroyed collider, for its ends
        bool retired = false;             ///< its body is gone; forgotten after the next hand-out
        int openTriggers = 0;             ///< trigger contacts begun and not yet ended
    };

    /// An owner's place among the keys: a key names its slot and the slot's generation.
    struct OwnerSlot {
        Owner owner;
        std::uint32_t generation = 0;
        bool live = false;
    };

    std::uint64_t newKey();
    void eraseKey(std::uint64_t key);
    BodySettings& freshSettings();
    Owner* owner(std::uint64_t key);
    const Owner* owner(std::uint64_t key) const;
    void retire(std::uint64_t key);
    void keepLikeness(std::uint64_t key, Collider& collider);
    bool inOpenContact(std::uint64_t key) const;
    Collider* colliderOf(std::uint64_t key) const;
    /// The live collider that receives for `key` (no stand-ins), or null.
    Collider* receiverOf(std::uint64_t key) const;
    void sync(Collider& collider);
    void sync(RigidBody& body);
    void makeBody(Collider& collider, bool follower);
    void dropBody(Collider& collider);
    void makeBody(RigidBody& body);
    void dropBody(RigidBody& body);
    void gatherParts(RigidBody& body);
    void detach(Collider& collider);
    void compactLists();
    template <class Call>
    void deliver(Stage& world, Object& object, bool stay, const Call& call);
    void countOpen(std::uint64_t key, int change);
    void handOutContacts(Stage& world);
    void handOutParticleHits(Stage& world);
    void writeBack(std::optional<float> limit);
    void catchFallenMovers(std::optional<float> limit);

    /// Gives `list` (empty) the storage of a spare list, if there is one.
    template <class T>
    void takeSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list);
    /// Keeps the storage of `list`, which is left empty, for a later `takeSpare`.
    template <class T>
    void keepSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list);

    template <class T>
    void enlist(std::vector<T*>& list, T& item);
    template <class T>
    void delist(std::vector<T*>& list, T& item);

    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<ParticleSimulation> particles_;
    std::vector<OwnerSlot> owners_;         ///< by key slot; freed slots are taken again
    std::vector<std::uint32_t> freeOwners_;  ///< free slots of `owners_`, the last freed on top
    /// Likenesses whose ends have been handed out, kept to be the next ones (`Object::renew`).
    std::vector<std::unique_ptr<Object>> spareLikenesses_;
    std::vector<std::uint64_t> retiring_;  ///< retired since the last world step
    std::vector<std::uint64_t> due_;       ///< retired before the step that runs; swapped with retiring_
    // In the order each was first enabled; emptied slots are closed up between steps.
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<CharacterMover*> movers_;
    std::vector<CharacterMotor*> motors_;
    std::vector<ParticleSystem*> systems_;
    bool listsHaveGaps_ = false;
    std::optional<float> fallLimit_;  ///< set by the scene's code; nothing: the default
    std::vector<ShapeSettings> shapeScratch_;  ///< a rigid body's shapes, built each step
    BodySettings bodyScratch_;  ///< the settings of the body being made, its shape list kept
    std::vector<Collider*> foundScratch_;       ///< a rigid body's parts, as gathered
    std::vector<Collider*> formerScratch_;      ///< its parts before the gathering
    std::vector<const Object*> openScratch_;    ///< objects still to look at in the gathering
    // The lists of rigid bodies that went away, for the rigid bodies that come: a pooled copy of
    // a template is a new component with empty lists each time.
    std::vector<std::vector<Collider*>> spareParts_;
    std::vector<std::vector<ShapeSettings>> spareShapes_;
};

}  // namespace mc
