#pragma once
// The scene's one directional light.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mc {

/// A directional light shining along its object's forward axis. The first enabled one on an
/// active object lights the frame; without one a default light from above does.
class Light : public Component {
  public:
    static void describe(ClassBuilder<Light>& c);

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;  ///< multiplies `color`
};

}  // namespace mc
