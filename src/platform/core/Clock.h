#pragma once
// The game clock of the running scene.
#include <functional>

namespace mc {

/// Scaled time: scale 1 is normal speed, 0 freezes physics, waits and repeating calls.
class Clock {
public:
    /// Length of one fixed physics step, in seconds of game clock.
    static constexpr float kFixedStep = 0.02f;
    /// Longest real frame time the clock accepts in one frame, in seconds (a stall is not replayed).
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    /// The scale of the clock.
    float timeScale() const { return timeScale_; }
    /// Fastest scale the clock runs at: a frame then holds at most 100 / 3 s of game clock.
    static constexpr float kMaxTimeScale = 100.0f;
    /// Sets the scale (negative values and NaN count as 0, larger ones than kMaxTimeScale as that);
    /// observers hear changes only.
    void setTimeScale(float s);
    /// Frame time in game-clock seconds; inside a fixed step, the step's length.
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    /// Real seconds of this frame, unscaled.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game-clock seconds since the game started.
    double time() const { return time_; }
    /// Game-clock seconds since the running scene was loaded.
    double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    /// Frames run so far (1 during the first frame).
    long long frameCount() const { return frame_; }
    /// True while the engine runs a fixed step.
    bool inFixedStep() const { return inFixedStep_; }

    /// Called whenever the scale changes, with the new scale.
    std::function<void(float)> onScaleChanged;

private:
    friend class World;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double sceneLoadTime_ = 0.0;
    double accumulator_ = 0.0;
    long long frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace mc
