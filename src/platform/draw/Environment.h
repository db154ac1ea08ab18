#pragma once
// The scene's ambient light, distance fog and sky colours.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mc {

/// Lighting and air of a scene. The first enabled one on an active object counts; without one the
/// frame keeps the render list's defaults.
class Environment : public Component {
  public:
    static void describe(ClassBuilder<Environment>& c);

    Color ambient{0.35f, 0.35f, 0.40f, 1.0f};  ///< added to every lit surface
    bool fog = false;                          ///< linear distance fog on
    float fogStart = 50.0f;                    ///< world units from the camera where fog begins
    float fogEnd = 300.0f;                     ///< world units from the camera where fog is full
    Color fogColor{0.70f, 0.80f, 0.92f, 1.0f};
    Color skyTop{0.25f, 0.45f, 0.80f, 1.0f};      ///< sky straight up, for cameras that draw a sky
    Color skyHorizon{0.70f, 0.80f, 0.92f, 1.0f};  ///< sky at the horizon
    Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};   ///< below the horizon
    float windowGlow = 0.0f;  ///< 0 by day to 1 at night: how brightly the buildings' lit windows shine
};

}  // namespace mc
