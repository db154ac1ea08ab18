/*
 * Translates primitives to and from their scene names through one table, and exposes the mesh
 * renderer's fields to reflection.
 */
#include "platform/draw/MeshRenderer.h"

#include <array>

namespace mc {

namespace {

// Reading and writing both search this table. The error text in `read` spells the names out again,
// so a new row needs a change there too.
constexpr std::array<std::pair<Primitive, std::string_view>, kPrimitiveCount> kNames{{
    {Primitive::Box, "box"},
    {Primitive::Sphere, "sphere"},
    {Primitive::Capsule, "capsule"},
    {Primitive::Cylinder, "cylinder"},
    {Primitive::Plane, "plane"},
}};

}  // namespace

std::string_view primitiveName(Primitive p) {
    for (const auto& [k, n] : kNames)
        if (k == p) return n;
    // Reached only for a value without a row, which is then written as a box.
    return "box";
}

std::optional<std::string> FieldCodec<Primitive>::read(Primitive& out, const nlohmann::json& v,
                                                       const PathResolver&) {
    // `out` is assigned only on an exact, case-sensitive match; on an error it keeps its value.
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        for (const auto& [k, n] : kNames) {
            if (n == s) {
                out = k;
                return std::nullopt;
            }
        }
    }
    return detail::jsonTypeError(v, "one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\"");
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    c.field("primitive", &MeshRenderer::primitive)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("hidden", &MeshRenderer::hidden)
        .field("windows", &MeshRenderer::windows)
        .field("windowColor", &MeshRenderer::windowColor)
        .field("shadow", &MeshRenderer::shadow);
}

}  // namespace mc
