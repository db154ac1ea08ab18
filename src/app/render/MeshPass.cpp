/*
 * Draws a render list's primitive shapes by instancing, opaque ones first sorted by shape and
 * see-through ones by depth. `prepare` does the work that is independent of the camera: it groups
 * opaque instances into runs and notes the indices of see-through items. The two draw methods then
 * cull or sort for one camera, upload the instances and hand the runs to `drawRuns`. `init` must
 * come before `prepare`, which uses the shape radii measured there. The list passed to
 * `drawSeeThrough` must be the one that was prepared, because the stored indices point into it.
 */
#include "app/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/PrimitiveMesh.h"

namespace mc::app {
namespace {

// One source, two programs: most items draw with the plain one; boxes with a window grid with the
// one built with WINDOW_GRID, whose fragment shader costs more, so that the rest never pay for it.
constexpr const char* kWindowGrid = "#define WINDOW_GRID\n";

// The dot product of `m[0]` and `cofactor[0]` is the determinant, so its sign turns normals back
// outwards when a model mirrors the shape. The lengths of the model's columns are the box's size,
// which the window grid needs because `aPosition` is in unit-shape coordinates. The seed comes
// from the floored x and z of the translation: (12.3, -4.7) gives (12, -5), and moving the item
// within that square metre keeps its lit windows.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
#ifdef WINDOW_GRID
layout(location = 8) in vec4 aWindows;
layout(location = 9) in vec4 aWindowColor;
#endif
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
#ifdef WINDOW_GRID
out vec3 vLocal;
flat out vec3 vLocalNormal;
flat out vec3 vSize;
flat out vec2 vWindows;
flat out uint vSeed;
flat out vec3 vWindowColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals like the inverse transpose, up to the determinant's sign.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vWorld = world.xyz;
    vColor = aColor;
    vEmissive = aEmissive.rgb;
#ifdef WINDOW_GRID
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vSize = vec3(length(m[0]), length(m[1]), length(m[2]));
    vWindows = aWindows.xy;
    // A building stands still, so the metre it stands on keeps its lit windows the same.
    ivec2 spot = ivec2(floor(aModel3.xz));
    vSeed = uint(spot.x) * 2654435761u ^ uint(spot.y) * 2246822519u;
    vWindowColor = aWindowColor.rgb;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Whole cells only: a face 10 wide and 10 high with cells of 3 by 3 gets 3 columns with 0.5 left
// at each side, and 3 rows with 1 left at the top. `detail` stays 1 up to 0.125 cells per pixel
// and reaches 0 at 0.375, where panes and frames are replaced by constant averages. `step(h,
// 0.42)` is 1 for hashes up to 0.42. Fog changes the colour but leaves alpha alone, so see-through
// items keep their opacity.
constexpr const char* kFragment = R"(
#ifdef WINDOW_GRID
// The window hash needs all 32 bits; a fragment shader's integers are only mediump unless told.
precision highp int;
#endif
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
out vec4 oColor;
#ifdef WINDOW_GRID
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uWindowGlow;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vSize;
flat in vec2 vWindows;
flat in uint vSeed;
flat in vec3 vWindowColor;

// 0..1 from a window cell: the same cell of the same building always gives the same value.
float cellHash(uint seed, uint face, uint column, uint row) {
    uint h = seed ^ (face * 0x9E3779B9u) ^ (column * 0x85EBCA6Bu) ^ (row * 0xC2B2AE35u);
    h ^= h >> 16; h *= 0x7FEB352Du; h ^= h >> 15; h *= 0x846CA68Bu; h ^= h >> 16;
    return float(h & 0xFFFFu) / 65535.0;
}

// 1 inside `lo`..`hi` of a cell, 0 outside, with edges a pixel wide.
float band(vec2 f, vec2 lo, vec2 hi, vec2 pixel) {
    vec2 inside = smoothstep(lo - pixel, lo + pixel, f) * (1.0 - smoothstep(hi - pixel, hi + pixel, f));
    return inside.x * inside.y;
}
#endif

void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 lit = uAmbient + uLightColor * diffuse;
    vec3 c = vColor.rgb * lit + vEmissive;
#ifdef WINDOW_GRID
    if (vWindows.x > 0.0 && vWindows.y > 0.0 && abs(vLocalNormal.y) < 0.5) {
        // The side face in metres: `u` across from its left edge, `v` up from the ground.
        bool facesX = abs(vLocalNormal.x) > 0.5;
        float width = facesX ? vSize.z : vSize.x;
        float u = ((facesX ? vLocal.z : vLocal.x) + 0.5) * width;
        float v = (vLocal.y + 0.5) * vSize.y;
        vec2 cells = floor(vec2(width, vSize.y) / vWindows);
        // The columns sit in the middle of the face; what is left over above is the roof's edge.
        vec2 g = vec2(u - 0.5 * (width - cells.x * vWindows.x), v) / vWindows;
        vec2 pixel = fwidth(g);
        bool onGrid = cells.x >= 1.0 && cells.y >= 1.0 && g.x >= 0.0 && g.y >= 0.0 && g.x < cells.x && g.y < cells.y;
        if (onGrid) {
            vec2 f = fract(g);
            float pane = band(f, vec2(0.2, 0.26), vec2(0.8, 0.84), pixel);
            float frame = band(f, vec2(0.15, 0.21), vec2(0.85, 0.89), pixel) - pane;
            // Cells a few pixels across blend into their average instead of shimmering.
            float detail = clamp(1.5 - 4.0 * max(pixel.x, pixel.y), 0.0, 1.0);
            pane = mix(0.37, pane, detail);
            frame = mix(0.12, frame, detail);
            uint face = facesX ? (vLocalNormal.x > 0.0 ? 0u : 1u) : (vLocalNormal.z > 0.0 ? 2u : 3u);
            float h = cellHash(vSeed, face, uint(g.x), uint(g.y));
            // Dark glass that shows the sky it faces, more of it at a glancing view.
            vec3 view = normalize(vWorld - uCameraPosition);
            vec3 r = reflect(view, n);
            vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
            float fresnel = 0.3 + 0.5 * pow(1.0 - max(dot(-view, n), 0.0), 3.0);
            vec3 glass = mix(vWindowColor * lit * 0.45, sky, fresnel);
            // About four windows in ten are lit at night, each a little warmer or paler.
            float on = step(h, 0.42) * uWindowGlow;
            vec3 warm = mix(vec3(1.0, 0.78, 0.45), vec3(1.0, 0.93, 0.75), fract(h * 7.0));
            glass = mix(glass, warm * (0.75 + 0.25 * fract(h * 13.0)), on);
            c = mix(c, vColor.rgb * lit * 0.55, frame);
            c = mix(c, glass, pane);
        }
    }
#endif
    float fog = uFogRange.z * clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / uFogRange.y, 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, fog), vColor.a);
}
)";

// 32 floats are 128 bytes: model 16, then colour, emissive, windows and window colour with 4 each.
// `fill`, the attribute offsets in `drawRuns`, the shader's locations 2 to 9 and the size of
// `Instance` must all agree with this.
constexpr int kInstanceStride = sizeof(float) * 32;

// Kind and facing: the run keys of the plain program; the windowed program's follow them.
constexpr int kShapeKeys = kPrimitiveCount * 2;
constexpr int kKeys = kShapeKeys * 2;

// Items with equal keys can share one draw call. A mirroring model reverses the winding of its
// triangles, so it needs its own key and front-face setting: a plain item whose primitive has
// value 2 gets key 4, or 5 when mirrored. Shapes other than boxes stay with the plain program even
// if they carry window sizes.
int keyOf(const MeshItem& item) {
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    const bool windowed = item.primitive == Primitive::Box && item.windows.x > 0.0f && item.windows.y > 0.0f;
    return static_cast<int>(item.primitive) * 2 + (mirrored ? 1 : 0) + (windowed ? kShapeKeys : 0);
}

// The modulo drops the program and the division drops the facing. If there were four kinds,
// `kShapeKeys` would be 8 and key 13 would give 13 % 8 = 5, then kind 2.
int kindOf(int key) {
    return (key % kShapeKeys) / 2;
}

// A sphere around the item's shape in world space: `radius` bounds the unit shape, and the
// Frobenius norm of the model's linear part bounds how far it stretches any direction.
Vec4 boundsOf(const MeshItem& item, float radius) {
    // Scales of 3, 4 and 12 give a stretch of 13, slightly more than the longest axis. The sphere
    // may be too large but not too small, so culling by it does not drop a visible item.
    const Mat4& m = item.model;
    const float stretch = std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                    glm::dot(Vec3(m[2]), Vec3(m[2])));
    return {Vec3(m[3]), radius * stretch};
}

// The six planes of a view-projection's clip volume, normalised, pointing inwards.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
    // Transposing makes `t[i]` the matrix's rows. A point is inside when -w <= x <= w, which is
    // row 3 plus or minus row 0 giving a value of at least 0, and likewise for y and z.
    const Mat4 t = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) {
        // Unit normals make the plane equation a distance in world units, which `outside` compares
        // with a radius. A zero normal is left undivided to avoid NaN.
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return planes;
}

// True when the sphere lies wholly behind one plane: a distance of -3 rejects radius 2 but keeps
// radius 4. A sphere near a corner of the view can pass all six tests while out of sight, which
// costs some drawing but no missing shapes.
bool outside(const std::array<Vec4, 6>& planes, const Vec4& sphere) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w) return true;
    }
    return false;
}

void fill(const MeshItem& item, void* out) {
    float* f = static_cast<float*>(out);
    std::memcpy(f, glm::value_ptr(item.model), sizeof(float) * 16);
    std::memcpy(f + 16, glm::value_ptr(item.color), sizeof(float) * 4);
    std::memcpy(f + 20, glm::value_ptr(item.emissive), sizeof(float) * 4);
    f[24] = item.windows.x;
    f[25] = item.windows.y;
    // The shader reads `aWindows` as a vec4 but uses only xy, so the rest is padding.
    f[26] = 0.0f;
    f[27] = 0.0f;
    std::memcpy(f + 28, glm::value_ptr(item.windowColor), sizeof(float) * 4);
}

}  // namespace

// The context must be current here. `programs_` are deleted afterwards by their own destructors.
MeshPass::~MeshPass() {
    glDeleteVertexArrays(kPrimitiveCount, vao_.data());
    glDeleteBuffers(kPrimitiveCount, vertexBuffer_.data());
    glDeleteBuffers(kPrimitiveCount, indexBuffer_.data());
    glDeleteBuffers(1, &blendedBuffer_);
    glDeleteBuffers(1, &visibleBuffer_);
}

bool MeshPass::init(std::string& error) {
    // Both programs are built before any buffer is created, so a compile error returns without
    // leaving half-filled meshes.
    if (!programs_[0].build("mesh", kVertex, kFragment, error)) return false;
    if (!programs_[1].build("windowed mesh", kVertex, kFragment, error, kWindowGrid)) return false;
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const GlProgram& p = programs_[i];
        // The order must match the fields of `Uniforms`. The plain program has no sky or glow
        // uniforms, so those locations are -1, which GL ignores when they are set.
        uniforms_[i] = {p.uniform("uViewProjection"), p.uniform("uCameraPosition"), p.uniform("uLightDirection"),
                        p.uniform("uLightColor"),     p.uniform("uAmbient"),        p.uniform("uFogColor"),
                        p.uniform("uFogRange"),       p.uniform("uSkyTop"),         p.uniform("uSkyHorizon"),
                        p.uniform("uWindowGlow")};
    }

    glGenVertexArrays(kPrimitiveCount, vao_.data());
    glGenBuffers(kPrimitiveCount, vertexBuffer_.data());
    glGenBuffers(kPrimitiveCount, indexBuffer_.data());
    glGenBuffers(1, &blendedBuffer_);
    glGenBuffers(1, &visibleBuffer_);
    for (int k = 0; k < kPrimitiveCount; ++k) {
        const PrimitiveMesh mesh = PrimitiveMesh::build(static_cast<Primitive>(k));
        // The vertex array records the attribute pointers and the index buffer binding, so
        // everything below has to happen while it is bound.
        glBindVertexArray(vao_[k]);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_[k]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // Their pointers are left to `drawRuns`, since they depend on the run.
        for (GLuint a = 2; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_[k]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        indexCount_[k] = static_cast<GLsizei>(mesh.indices.size());
        // The farthest vertex from the shape's own origin sets the radius: a corner at (0.5, 0.5,
        // 0.5) gives about 0.87. `boundsOf` can therefore centre its sphere on the model's
        // translation.
        float radius = 0.0f;
        for (const MeshVertex& v : mesh.vertices) radius = std::max(radius, glm::length(v.position));
        radius_[k] = radius;
    }
    // Unbinding keeps later index buffer bindings from altering the last shape's vertex array.
    glBindVertexArray(0);
    return true;
}

// Walks the list twice, first to count and then to place. Both walks must use the same alpha test
// and key, or items would land outside the slots counted for them.
void MeshPass::prepare(const RenderList& list) {
    // A counting sort by key keeps each kind's items together, in list order within the kind.
    std::array<int, kKeys> counts{};
    blendedItems_.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshItem& item = list.meshes[i];
        // See-through items are kept as indices only, because their order depends on the camera.
        if (item.color.a < 1.0f) {
            blendedItems_.push_back(static_cast<int>(i));
        } else {
            ++counts[static_cast<std::size_t>(keyOf(item))];
        }
    }
    std::array<int, kKeys> next{};
    opaqueRuns_.clear();
    int total = 0;
    for (int key = 0; key < kKeys; ++key) {
        // Running totals give each key its first slot: counts of 2, 0 and 3 start at 0, 2 and 2.
        // Keys without items get no run.
        next[static_cast<std::size_t>(key)] = total;
        if (counts[static_cast<std::size_t>(key)] > 0)
            opaqueRuns_.push_back({key, total, counts[static_cast<std::size_t>(key)]});
        total += counts[static_cast<std::size_t>(key)];
    }
    opaque_.resize(static_cast<std::size_t>(total));
    opaqueBounds_.resize(static_cast<std::size_t>(total));
    for (const MeshItem& item : list.meshes) {
        if (item.color.a < 1.0f) continue;
        const int key = keyOf(item);
        // Taking the slot and advancing it in one step fills each key's range in list order.
        const auto slot = static_cast<std::size_t>(next[static_cast<std::size_t>(key)]++);
        fill(item, &opaque_[slot]);
        opaqueBounds_[slot] = boundsOf(item, radius_[static_cast<std::size_t>(kindOf(key))]);
    }
}

void MeshPass::cull(const CameraView& camera) {
    // Only what can be on this camera's picture goes to the GPU, in the same order as before.
    const std::array<Vec4, 6> planes = frustumPlanes(camera.viewProjectionMatrix());
    visible_.clear();
    visibleRuns_.clear();
    for (const Run& run : opaqueRuns_) {
        // `first` now refers to `visible_`, not `opaque_`, because survivors are packed together
        // without gaps.
        Run kept{run.key, static_cast<int>(visible_.size()), 0};
        for (int i = run.first; i < run.first + run.count; ++i) {
            if (outside(planes, opaqueBounds_[static_cast<std::size_t>(i)])) continue;
            visible_.push_back(opaque_[static_cast<std::size_t>(i)]);
            ++kept.count;
        }
        // A run with nothing in view is dropped, which saves its draw call.
        if (kept.count > 0) visibleRuns_.push_back(kept);
    }
    glBindBuffer(GL_ARRAY_BUFFER, visibleBuffer_);
    // Giving the buffer new storage for each camera lets the driver keep the old contents for
    // draws still in progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(visible_.size() * sizeof(Instance)),
                 visible_.data(), GL_STREAM_DRAW);
}

void MeshPass::setUniforms(const RenderList& list, const RenderCamera& camera, const CameraView& view) {
    const float len = glm::length(list.light.direction);
    // The shader takes the direction towards the light, hence the minus. A zero direction gives no
    // diffuse light instead of NaN.
    const Vec3 toLight = len > 0.0f ? -list.light.direction / len : Vec3(0.0f);
    const Vec3 lightColor = Vec3(list.light.color) * list.light.intensity;
    // The shader divides by the span, so it is kept above zero. Fog from 50 to 150 is half
    // strength at distance 100; an end at or before the start makes it begin almost as a step.
    const float span = std::max(list.fog.end - list.fog.start, 1e-4f);
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const Uniforms& u = uniforms_[i];
        // `glUniform` calls write to the program in use, so each one is made current before its
        // values are set.
        programs_[i].use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjectionMatrix()));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(view.position));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(toLight));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(Vec3(list.ambient)));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(Vec3(list.fog.color)));
        // The third component scales the fog, so 0 turns it off without another shader.
        glUniform3f(u.fogRange, list.fog.start, span, list.fog.enabled ? 1.0f : 0.0f);
        glUniform3fv(u.skyTop, 1, glm::value_ptr(Vec3(camera.skyTop)));
        glUniform3fv(u.skyHorizon, 1, glm::value_ptr(Vec3(camera.skyHorizon)));
        glUniform1f(u.windowGlow, std::clamp(list.windowGlow, 0.0f, 1.0f));
    }
}

int MeshPass::drawRuns(const std::vector<Run>& runs, GLuint buffer) {
    int calls = 0;
    // -1 matches no program, so the first run selects its own. `setUniforms` leaves the windowed
    // one current.
    int current = -1;
    for (const Run& run : runs) {
        const int kind = kindOf(run.key);
        const int program = run.key >= kShapeKeys ? 1 : 0;
        if (program != current) programs_[static_cast<std::size_t>(program)].use();
        current = program;
        // The shapes are wound clockwise seen from outside, and mirroring turns that round. With
        // the wrong setting, back-face culling would remove the near side.
        glFrontFace((run.key & 1) ? GL_CCW : GL_CW);
        glBindVertexArray(vao_[static_cast<std::size_t>(kind)]);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // OpenGL ES 3.0 has no base-instance draw, so the pointers are moved to the run's first
        // instance instead. For `first` 10 the base is byte 1280, and the colour at location 6
        // starts at 1344.
        const auto base = static_cast<std::size_t>(run.first) * kInstanceStride;
        for (GLuint a = 0; a < 8; ++a) {
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, indexCount_[static_cast<std::size_t>(kind)], GL_UNSIGNED_SHORT,
                                nullptr, run.count);
        ++calls;
    }
    glBindVertexArray(0);
    // Restores the clockwise front face in case the last run was mirrored.
    glFrontFace(GL_CW);
    return calls;
}

int MeshPass::drawOpaque(const RenderList& list, const RenderCamera& camera, const CameraView& view) {
    // Returns the number of draw calls. It is also 0 when opaque items exist but this camera sees
    // none of them.
    if (opaqueRuns_.empty()) return 0;
    setUniforms(list, camera, view);
    glEnable(GL_DEPTH_TEST);
    // Opaque items must write depth, both to hide one another in any draw order and to hide
    // see-through items behind them.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    cull(view);
    return drawRuns(visibleRuns_, visibleBuffer_);
}

int MeshPass::drawSeeThrough(const RenderList& list, const RenderCamera& camera, const CameraView& view) {
    if (blendedItems_.empty()) return 0;
    setUniforms(list, camera, view);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // See-through items go far to near for this camera, batched while the kind stays the same.
    const Vec3 forward = view.forward();
    // Depth is measured along the view direction to each item's origin, so one 10 ahead is drawn
    // before one 4 ahead. The indices are sorted in place, and each camera sorts them again. Items
    // at equal depth have no fixed order.
    std::sort(blendedItems_.begin(), blendedItems_.end(), [&](int a, int b) {
        const float da =
            glm::dot(Vec3(list.meshes[static_cast<std::size_t>(a)].model[3]) - view.position, forward);
        const float db =
            glm::dot(Vec3(list.meshes[static_cast<std::size_t>(b)].model[3]) - view.position, forward);
        return da > db;
    });
    blended_.resize(blendedItems_.size());
    blendedRuns_.clear();
    for (std::size_t i = 0; i < blendedItems_.size(); ++i) {
        const MeshItem& item = list.meshes[static_cast<std::size_t>(blendedItems_[i])];
        fill(item, &blended_[i]);
        const int key = keyOf(item);
        // Only neighbours are merged: keys 4, 4, 6, 4 make three runs. Joining the last item to
        // the first two would break the far-to-near order.
        if (blendedRuns_.empty() || blendedRuns_.back().key != key) {
            blendedRuns_.push_back({key, static_cast<int>(i), 0});
        }
        ++blendedRuns_.back().count;
    }
    glBindBuffer(GL_ARRAY_BUFFER, blendedBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blended_.size() * sizeof(Instance)),
                 blended_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, but alpha adds up as coverage: 0.5 over 0.5 gives 0.75.
    // Using the colour factors for alpha would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through items are still tested against opaque depth but do not write their own, so
    // overlapping ones do not cut each other out. Writing is turned back on afterwards because the
    // mask also affects depth clears.
    glDepthMask(GL_FALSE);
    const int calls = drawRuns(blendedRuns_, blendedBuffer_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace mc::app
