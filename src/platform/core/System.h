#pragma once
// An engine service that takes part in the frame (physics, animation, audio, rendering).

namespace mc {

class World;

/// A part of the engine that the world calls at its moments of the frame. Owned by the world.
class System {
public:
    virtual ~System() = default;
    /// After the fixed updates of one fixed step: advance by `dt` seconds and hand out events.
    virtual void physicsStep(World& world, float dt) { (void)world, (void)dt; }
    /// After the timed sequences of a frame, before the after-frame updates: advance animation etc.
    virtual void animate(World& world, float dt) { (void)world, (void)dt; }
    /// After the after-frame updates: draw the frame.
    virtual void render(World& world) { (void)world; }
    /// Between the old scene's removal and the new scene's creation.
    virtual void sceneChanging(World& world) { (void)world; }
};

}  // namespace mc
