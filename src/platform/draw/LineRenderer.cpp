/*
 * Exposes the ribbon's fields to reflection and edits its point list within bounds.
 */
#include "platform/draw/LineRenderer.h"

#include <algorithm>

namespace mc {

void LineRenderer::describe(ClassBuilder<LineRenderer>& c) {
    c.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::setPointCount(int n) {
    // A negative count empties the list; growing keeps the points already set, shrinking drops the
    // last ones.
    points.resize(static_cast<std::size_t>(std::max(n, 0)), Vec3(0.0f));
}

void LineRenderer::setPoint(int i, Vec3 p) {
    if (i >= 0 && i < pointCount()) points[static_cast<std::size_t>(i)] = p;
}

}  // namespace mc
