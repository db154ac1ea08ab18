#pragma once
// The base of the game's behaviours: the engine calls them at fixed moments of every frame.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Task.h"

namespace mc {

class Collider;
class Clock;
class Input;
struct Collision;

/// A component with game logic. Override the moments you need; each is called only while the
/// behaviour is enabled and its object active. A missing reference (`need`) ends the call quietly.
class Behaviour : public Component {
public:
    // Timed sequences
    /// Starts the registered sequence `name` on this behaviour; it runs at once up to its first wait.
    void startSequence(std::string_view name);
    /// Starts a sequence by reference; only `stopAllSequences` and deactivation stop it.
    void startSequence(Task task);
    /// Stops every running sequence called `name` on this behaviour (one that is running finishes
    /// its current step first).
    void stopSequences(std::string_view name);
    /// Stops every sequence of this behaviour.
    void stopAllSequences();

    // Repeating calls
    /// Calls the registered method `method` after `firstDelay`, then every `period` seconds of game
    /// clock; each call adds a stream.
    void repeat(std::string_view method, float firstDelay, float period);
    /// Calls the registered method `method` once after `delay` seconds of game clock.
    void callLater(std::string_view method, float delay);
    /// Cancels every repeating or delayed call of `method` on this behaviour.
    void cancelRepeating(std::string_view method);
    /// True while a repeating or delayed call of `method` is pending.
    bool isRepeating(std::string_view method) const;

    // Moments the engine calls (a behaviour overrides what it needs).
    /// Once before the first frame in which it is enabled and its object active.
    virtual void onStart() {}
    /// Every frame.
    virtual void onUpdate() {}
    /// Every fixed physics step (0.02 s of game clock).
    virtual void onFixedUpdate() {}
    /// Every frame, after every frame update and timed sequence.
    virtual void onLateUpdate() {}
    /// A trigger contact with `other` began, lasts (every physics step), or ended.
    virtual void onTriggerBegin(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerEnd(Collider& other) { (void)other; }
    /// A collision between solid colliders began.
    virtual void onCollisionBegin(const Collision& collision) { (void)collision; }
    /// A particle of the particle system on `system` touched this object.
    virtual void onParticleHit(Object& system) { (void)system; }

    /// True once `onStart` has run.
    bool started() const { return started_; }

protected:
    /// Shorthands for the engine services behaviours use most.
    Clock& clock() const;
    Input& input() const;

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    int sequenceCount_ = 0;  // sequences with a live handle, so that stopping none costs nothing
};

}  // namespace mc
