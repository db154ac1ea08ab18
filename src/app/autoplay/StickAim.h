#pragma once
// Where the scripted player holds a joystick's knob to turn its body by a wanted angle: the robot's
// sticks turn the body each frame by the knob's sideways deflection times a fixed number of degrees
// and walk it forward while the knob is pushed far enough.
#include "platform/core/Math.h"

namespace mc::app {

/// Bearings on the ground plane and the knob deflection that turns a body towards one.
class StickAim {
  public:
    float degreesPerUnit = 35.0f;  ///< degrees a frame per viewport unit of sideways deflection at speed 1
    float speed = 1.0f;            ///< the stick's speed factor while it is held this way (3 sprinting)
    float radius = 0.047f;         ///< how far the knob is pushed, viewport units (walks from 0.04)

    /// The bearing of a direction on the ground, degrees: 0 along +z, 90 along +x.
    static float bearing(Vec3 direction);
    /// `degrees` wrapped into -180..180.
    static float wrap(float degrees);
    /// How far a body facing `forward` at `from` must turn to face `to`, degrees (positive turns
    /// towards +x from +z).
    static float turnTowards(Vec3 forward, Vec2 from, Vec2 to);
    /// The knob's deflection (viewport units; x sideways, y forward) that turns the body by
    /// `degreesThisFrame` this frame, as near as the stick allows, while it walks on.
    Vec2 deflectionFor(float degreesThisFrame) const;
    /// The knob's deflection that turns the body by `degreesThisFrame` while it backs away: a
    /// small pull below the stick's backward line walks it backward at half speed, and turns it
    /// the other way round, at most about a third of a degree a frame.
    Vec2 backwardDeflectionFor(float degreesThisFrame) const;
};

}  // namespace mc::app
