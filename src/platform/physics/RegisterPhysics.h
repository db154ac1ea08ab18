#pragma once
// Registration of this folder's component classes and of the physics moment of the frame.

namespace mc {

class Stage;

/// Registers `BoxCollider`, `SphereCollider`, `CapsuleCollider`, `RigidBody`, `CharacterMover`,
/// `CharacterMotor` and `ParticleSystem` with the type registry (once; again is harmless).
void registerPhysicsComponents();

/// Adds the `PhysicsSystem` to `world` unless it has one; call before the first scene is loaded.
void installPhysics(Stage& world);

}  // namespace mc
