/*
 * Plans walks over the street grid and tests whether a straight shot keeps to one street. A route
 * first brings both ends onto streets, then tries each street holding the start with each street
 * holding the goal, and keeps the shortest walk. Nothing here changes the grid, so calls can come
 * in any order.
 */
#include "app/autoplay/StreetGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mc::app {

float StreetGrid::clampExtent(float v) const {
    return std::clamp(v, -extent, extent);
}

std::vector<StreetGrid::Line> StreetGrid::linesAt(Vec2 p) const {
    std::vector<Line> out;
    // A street reaches from -extent to extent along its length; past its ends lies the city's edge.
    const float reach = extent + halfWidth;
    // A point in a crossing gets two entries, one for each street, and `route` tries both.
    for (float x : northSouth)
        if (std::abs(p.x - x) <= halfWidth && std::abs(p.y) <= reach) out.push_back({true, x});
    for (float z : eastWest)
        if (std::abs(p.y - z) <= halfWidth && std::abs(p.x) <= reach) out.push_back({false, z});
    return out;
}

Vec2 StreetGrid::nearestStreetPoint(Vec2 p) const {
    Vec2 best = p;
    float bestD = std::numeric_limits<float>::max();
    auto consider = [&](Vec2 q) {
        const float d = glm::length(q - p);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    };
    // The clamp keeps the point within the length `linesAt` accepts, so the result counts as on a
    // street; `route` relies on that to find at least one pairing.
    for (float x : northSouth) consider({x, clampExtent(p.y)});
    for (float z : eastWest) consider({clampExtent(p.x), z});
    return best;
}

float StreetGrid::length(Vec2 from, const std::vector<Vec2>& waypoints) {
    float total = 0.0f;
    for (Vec2 w : waypoints) {
        total += glm::length(w - from);
        from = w;
    }
    return total;
}

std::vector<Vec2> StreetGrid::routeOn(Line la, Vec2 a, Line lb, Vec2 b) const {
    auto crossing = [](Line ns, Line ew) { return Vec2(ns.at, ew.at); };
    // On one street no crossing is needed. The start is left out of the path here and below.
    if (la.alongZ == lb.alongZ && la.at == lb.at) return {b};
    if (la.alongZ != lb.alongZ) return {la.alongZ ? crossing(la, lb) : crossing(lb, la), b};
    // Two parallel streets: over the cross street that makes the shortest walk.
    std::vector<Vec2> best;
    float bestLength = std::numeric_limits<float>::max();
    const auto& across = la.alongZ ? eastWest : northSouth;
    // From (-30, 10) to (30, 8) the cross street at 0 costs 10 + 60 + 8 = 78 and the one at 30
    // costs 20 + 60 + 22 = 102, so the walk goes by (-30, 0) and (30, 0).
    for (float m : across) {
        const Line lm{!la.alongZ, m};
        const Vec2 c1 = la.alongZ ? crossing(la, lm) : crossing(lm, la);
        const Vec2 c2 = lb.alongZ ? crossing(lb, lm) : crossing(lm, lb);
        std::vector<Vec2> path{c1, c2, b};
        const float l = length(a, path);
        if (l < bestLength) {
            bestLength = l;
            best = std::move(path);
        }
    }
    return best;
}

std::vector<Vec2> StreetGrid::route(Vec2 from, Vec2 to) const {
    std::vector<Vec2> prefix;
    Vec2 a = from;
    if (linesAt(a).empty()) {
        a = nearestStreetPoint(a);
        prefix.push_back(a);
    }
    const Vec2 b = linesAt(to).empty() ? nearestStreetPoint(to) : to;
    std::vector<Vec2> best{b};
    float bestLength = std::numeric_limits<float>::max();
    for (Line la : linesAt(a))
        for (Line lb : linesAt(b)) {
            std::vector<Vec2> path = routeOn(la, a, lb, b);
            const float l = length(a, path);
            // Of two walks as long, the one with fewer turns.
            if (l < bestLength - 1e-3f || (l < bestLength + 1e-3f && path.size() < best.size())) {
                bestLength = l;
                best = std::move(path);
            }
        }
    prefix.insert(prefix.end(), best.begin(), best.end());
    return prefix;
}

bool StreetGrid::clearLine(Vec2 a, Vec2 b, float margin, float reach) const {
    // By default `a` may be 4.5 units from the centre line and `b` 6, so swapping the two can
    // change the answer.
    const float inside = halfWidth - margin, outside = halfWidth + reach;
    const float length = extent + halfWidth;
    for (float x : northSouth)
        if (std::abs(a.x - x) <= inside && std::abs(b.x - x) <= outside && std::abs(a.y) <= length &&
            std::abs(b.y) <= length)
            return true;
    for (float z : eastWest)
        if (std::abs(a.y - z) <= inside && std::abs(b.y - z) <= outside && std::abs(a.x) <= length &&
            std::abs(b.x) <= length)
            return true;
    return false;
}

}  // namespace mc::app
