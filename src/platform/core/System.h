#pragma once
// An engine service that takes part in the frame (input, physics, animation, audio, drawing, scenes).

namespace mc {

class Stage;

/// A part of the engine that the world calls at its moments of the frame, in the order the
/// systems were added. Owned by the world.
class System {
public:
    virtual ~System() = default;
    /// At the start of a frame, after the clock has advanced and before any start or update:
    /// hand out this frame's input.
    virtual void input(Stage& stage) { (void)stage; }
    /// After the fixed updates of one fixed step: advance by `dt` seconds and hand out events.
    virtual void physicsStep(Stage& stage, float dt) { (void)stage, (void)dt; }
    /// After the timed sequences of a frame, before the after-frame updates: advance animation,
    /// sounds etc. by `dt` seconds of game clock.
    virtual void animate(Stage& stage, float dt) { (void)stage, (void)dt; }
    /// After the after-frame updates: draw the frame.
    virtual void render(Stage& stage) { (void)stage; }
    /// Last in a frame, after the removals of the frame: swap scenes and the like.
    virtual void endOfFrame(Stage& stage) { (void)stage; }
    /// Between the old scene's removal and the new scene's creation.
    virtual void sceneChanging(Stage& stage) { (void)stage; }
    /// Once a new scene's objects are taken in and created: read what any of them may need later
    /// (models, say), so that no frame of play reads files.
    virtual void sceneLoaded(Stage& stage) { (void)stage; }
};

}  // namespace mc
