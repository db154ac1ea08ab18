/*
 * Turns lines, texts and particles into one list of coloured quads on the CPU and draws them with
 * a single program. draw() refills the shared vertex list for the given camera: lines go through
 * addLine(), glyphs and particles straight to addQuad(), and a mode number in the vertices tells
 * the fragment shader how to shape the alpha. The quads keep that order in the buffer, so later
 * ones blend over earlier ones. init() must succeed before draw(), since it makes the program, the
 * uniform locations and the vertex layout.
 */
#include "app/render/OverlayPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace mc::app {
namespace {

// Positions arrive already in world space, so there is no model matrix; vWorld goes on to the
// fragment shader for the fog distance. Locations 0 to 3 must match the attribute pointers set in
// init().
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The mode is tested between its whole values. Above 1.5 the atlas's red channel is a field whose
// 0.5 level is the glyph's edge, smoothed by its change per pixel, with a floor that keeps
// smoothstep's two limits apart. Above 0.5 the quad becomes a disc: full up to 0.4 of the
// half-width and gone at 1.0, so the corners, at about 1.41, are discarded.
constexpr const char* kFragment = R"(
uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
out vec4 oColor;
void main() {
    float alpha = vColor.a;
    if (vMode > 1.5) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d), 1e-4) * 0.7;
        alpha *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (vMode > 0.5) {
        alpha *= 1.0 - smoothstep(0.4, 1.0, length(vUv * 2.0 - 1.0));
    }
    if (alpha <= 0.0) discard;
    float fog = uFogRange.z * clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / uFogRange.y, 0.0, 1.0);
    oColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)";

}  // namespace

OverlayPass::~OverlayPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

bool OverlayPass::init(std::string& error) {
    if (!program_.build("overlay", kVertex, kFragment, error)) return false;
    viewProjection_ = program_.uniform("uViewProjection");
    atlas_ = program_.uniform("uAtlas");
    cameraPosition_ = program_.uniform("uCameraPosition");
    fogColor_ = program_.uniform("uFogColor");
    fogRange_ = program_.uniform("uFogRange");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    return true;
}

// Corners a, b, c, d in order around the quad; a gets uvA and c gets uvC.
void OverlayPass::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Vec4 color, float mode) {
    // a and c are opposite corners, so b takes c's u with a's v, and d the reverse. The quad is
    // split along a-c into two triangles.
    const Vertex va{a, uvA, color, mode};
    const Vertex vb{b, {uvC.x, uvA.y}, color, mode};
    const Vertex vc{c, uvC, color, mode};
    const Vertex vd{d, {uvA.x, uvC.y}, color, mode};
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

void OverlayPass::addLine(const LineStrip& line, const CameraView& camera) {
    const std::size_t n = line.points.size();
    // A single point has no direction to run in, so it draws nothing.
    if (n < 2) return;
    const Vec3 cameraRight = camera.rotation * kRight;
    // Each point's sideways offset: across its tangent and the direction to the eye.
    std::vector<Vec3> side(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Runs from the previous point to the next, clamped at the ends, where it falls back to
        // the one segment there is.
        const Vec3 tangent = line.points[std::min(i + 1, n - 1)] - line.points[i > 0 ? i - 1 : 0];
        // Orthographic view rays are parallel, so the way back to the eye is the same at each
        // point.
        const Vec3 toEye = camera.orthographic ? -camera.forward() : camera.position - line.points[i];
        Vec3 s = glm::cross(tangent, toEye);
        const float len = glm::length(s);
        // The cross product vanishes where the points coincide or the line runs straight at the
        // eye; the camera's right then avoids a division by zero. A width of 0.2 puts each edge
        // 0.1 from the line.
        side[i] = (len > 1e-6f ? s / len : cameraRight) * (line.width * 0.5f);
    }
    // Neighbouring quads share the offset at their common point, so the ribbon bends without gaps.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vec3 p = line.points[i], q = line.points[i + 1];
        addQuad(p - side[i], p + side[i], q + side[i + 1], q - side[i + 1], {0, 0}, {1, 1}, line.color, 0.0f);
    }
}

int OverlayPass::draw(const RenderList& list, const CameraView& camera, const Font& font,
                      GLuint atlasTexture) {
    vertices_.clear();
    for (const LineStrip& line : list.lines) addLine(line, camera);
    for (const WorldText& text : list.texts) {
        glyphs_.clear();
        font.layout(text.text, text.size, PixelRect{}, text.alignX, text.alignY, glyphs_);
        for (const GlyphQuad& g : glyphs_) {
            // Glyph corners are laid out flat in the text's own plane; the model matrix takes them
            // to world space.
            auto at = [&](float x, float y) { return Vec3(text.model * Vec4(x, y, 0.0f, 1.0f)); };
            addQuad(at(g.min.x, g.min.y), at(g.max.x, g.min.y), at(g.max.x, g.max.y), at(g.min.x, g.max.y),
                    g.uvMin, g.uvMax, text.color, 2.0f);
        }
    }
    const Vec3 right = camera.rotation * kRight;
    const Vec3 up = camera.rotation * kUp;
    for (const ParticleBatch& batch : list.particles) {
        const Vec3 r = right * (batch.size * 0.5f), u = up * (batch.size * 0.5f);
        for (Vec3 p : batch.positions) {
            addQuad(p - r - u, p + r - u, p + r + u, p - r + u, {0, 0}, {1, 1}, batch.color, 1.0f);
        }
    }
    // Leaves before any GL state is touched.
    if (vertices_.empty()) return 0;

    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(camera.viewProjectionMatrix()));
    glUniform3fv(cameraPosition_, 1, glm::value_ptr(camera.position));
    glUniform3fv(fogColor_, 1, glm::value_ptr(Vec3(list.fog.color)));
    // Packed as start, length and on/off. Fog from 20 to 100 gives (20, 80, 1), so a point 60 away
    // is half fogged; the floor avoids dividing by zero when start and end meet.
    glUniform3f(fogRange_, list.fog.start, std::max(list.fog.end - list.fog.start, 1e-4f),
                list.fog.enabled ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(atlas_, 0);
    glEnable(GL_DEPTH_TEST);
    // Opaque things still hide the overlay, but its quads do not write depth and so cannot cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: a + 1 * (1 - a) is 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Depth clears and later opaque drawing need depth writes on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace mc::app
