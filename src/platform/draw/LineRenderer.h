#pragma once
// A polyline drawn as a ribbon facing the camera (the laser beam, trails).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mc {

/// Points joined by a flat, unlit ribbon. Drawn while enabled with two points or more.
class LineRenderer : public Component {
  public:
    static void describe(ClassBuilder<LineRenderer>& c);

    std::vector<Vec3> points;             ///< in order; world units
    float width = 0.1f;                   ///< ribbon width in world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< unlit
    bool useWorldSpace = true;            ///< points are world points; false: in the object's own frame

    /// Sets the number of points (new ones at the origin).
    void setPointCount(int n);
    /// Sets point `i`; ignored outside 0..count-1.
    void setPoint(int i, Vec3 p);
    /// The number of points.
    int pointCount() const { return static_cast<int>(points.size()); }
};

}  // namespace mc
