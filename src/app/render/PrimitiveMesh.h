#pragma once
// The triangle meshes of the unit primitives, built on the CPU once at start.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// One vertex of a primitive: position and outward unit normal, in the primitive's own space.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// An indexed triangle list. Each triangle (a, b, c) has cross(b - a, c - a) pointing out of the
/// shape, which the renderer's left-handed view shows as clockwise on screen.
struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  ///< three per triangle

    /// The mesh of `kind`, sized as `Primitive` describes.
    static PrimitiveMesh build(Primitive kind);
};

}  // namespace mc::app
