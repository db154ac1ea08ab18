#pragma once
// What the enemy guns share: a bullet template, a push, a muzzle and its flash, and the one
// bullet container of the scene. Each shot copies the template at the muzzle, pushes it along
// the muzzle's forward axis for one physics step and hands it to the container.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class EnemyGun : public Behaviour {
public:
    /// The bullet template (with a rigid body) copied for each shot; borrowed.
    Ref<Object> prefabBullet;
    /// Strength of the push given to each bullet, as a force over one physics step (newtons).
    float shootForce = 0.0f;
    /// The muzzle: position, rotation and forward axis of each shot.
    Ref<Object> shootPosition;
    /// The muzzle flash.
    Ref<Object> ExplotionPostion;

    /// Finds the bullet container by its name; a gun that overrides this calls it first.
    void onStart() override;

protected:
    /// Registers the fields every gun has (for the `describe` of each gun class).
    template <class T>
    static void describeGun(ClassBuilder<T>& c) {
        c.template field<Ref<Object>>("prefabBullet", &T::prefabBullet)
            .template field<float>("shootForce", &T::shootForce)
            .template field<Ref<Object>>("shootPosition", &T::shootPosition)
            .template field<Ref<Object>>("ExplotionPostion", &T::ExplotionPostion);
    }

    /// One bullet: the copy at the muzzle, its push, its new parent. Returns the copy.
    Object& fireBullet();
    /// Shows or hides the muzzle flash.
    void flash(bool on);

private:
    Ref<Object> EnemyBullet;  // the bullet container, found by name at start
};

/// Marks a timed sequence as waiting for as long as the sequence lives: set when the sequence
/// begins, cleared however it ends (its last step, a stop by name, its object switched off).
/// The guns and the civilians start their sequence only while none is waiting: of the ones a
/// start in every frame would add, only the oldest ever finishes, and it stops the rest, so the
/// one waiting sequence does the same without a new sequence each frame.
class WaitingFlag {
public:
    explicit WaitingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~WaitingFlag() { flag_ = false; }
    WaitingFlag(const WaitingFlag&) = delete;
    WaitingFlag& operator=(const WaitingFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace mc::game
