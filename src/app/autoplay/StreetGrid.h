#pragma once
// The streets every level is built on: straight streets along fixed x and z lines, crossing each
// other, with buildings only in the blocks between them. The scripted player walks along them.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace mc::app {

/// The street grid on the ground plane; points are (x, z) in world units.
class StreetGrid {
  public:
    /// Centre lines of the streets that run north-south (fixed x) and east-west (fixed z).
    std::array<float, 3> northSouth{-30.0f, 0.0f, 30.0f};
    std::array<float, 3> eastWest{-30.0f, 0.0f, 30.0f};
    float halfWidth = 5.0f;  ///< half a street's width, world units
    float extent = 60.0f;    ///< the streets end this far from the centre, world units

    /// The waypoints from `from` to `to` along the street centre lines, ending at the point of a
    /// street nearest to `to`: the crossings to pass and then that point. Points off every street
    /// first go straight to the nearest street.
    std::vector<Vec2> route(Vec2 from, Vec2 to) const;
    /// Length of the walk `from` → each waypoint of `route`, world units.
    static float length(Vec2 from, const std::vector<Vec2>& waypoints);
    /// True when the straight line from `a`, at least `margin` units inside a street's edges, to
    /// `b`, at most `reach` units past the same street's edges (on its pavement), stays inside that
    /// street but for its last stretch, so that a shell flies it without meeting a building.
    bool clearLine(Vec2 a, Vec2 b, float margin = 0.5f, float reach = 1.0f) const;
    /// True when `p` lies in a street (between its kerbs, before its end).
    bool onStreet(Vec2 p) const { return !linesAt(p).empty(); }
    /// The nearest point on a street centre line to `p`.
    Vec2 nearestStreetPoint(Vec2 p) const;

  private:
    struct Line {
        bool alongZ;  // a north-south street (x fixed), walked along z
        float at;     // its fixed coordinate
    };
    std::vector<Line> linesAt(Vec2 p) const;
    std::vector<Vec2> routeOn(Line la, Vec2 a, Line lb, Vec2 b) const;
    float clampExtent(float v) const;
};

}  // namespace mc::app
