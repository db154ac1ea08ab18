/*
 * Turns each ground shadow of the list into one instance of a shared quad and blends them all over
 * the picture in a single call. `init` records the attribute layout in the vertex array once;
 * `draw` then refills only the instance buffer and the uniforms. The fragment shader shapes the
 * quad into a soft ellipse and thins it with the fog. Depth is tested but not written, so the
 * opaque scene has to be drawn first.
 */
#include "app/render/ShadowPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace mc::app {
namespace {

// `along` is used as given, so its length scales the shadow and it should be a unit vector. With
// size (2, 4) and along (0, 1), across is (1, 0) and corner (1, 1) lands 1 along x and 2 along z
// from the centre.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;
layout(location = 2) in vec4 aShape;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vCorner;
out float vDarkness;
void main() {
    vec2 along = aShape.zw;
    vec2 across = vec2(along.y, -along.x);
    vec2 xz = aCentre.xz + across * (aCorner.x * 0.5 * aShape.x) + along * (aCorner.y * 0.5 * aShape.y);
    // Lifted a little off the ground so that it never sinks into it.
    vWorld = vec3(xz.x, aCentre.y + 0.02, xz.y);
    vCorner = aCorner;
    vDarkness = aCentre.w;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Full darkness holds out to r = 0.3 and fades to nothing at r = 1, so the quad's corners, at r =
// 1.41, are discarded. With fog starting at 10 over a span of 20, a point 20 away keeps half its
// alpha.
constexpr const char* kFragment = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogRange;
in vec3 vWorld;
in vec2 vCorner;
in float vDarkness;
out vec4 oColor;
void main() {
    float r = length(vCorner);
    float alpha = vDarkness * (1.0 - smoothstep(0.3, 1.0, r));
    float fog = uFogRange.z * clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / uFogRange.y, 0.0, 1.0);
    alpha *= 1.0 - fog;
    if (alpha <= 0.002) discard;
    oColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

constexpr float kQuad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

}  // namespace

ShadowPass::~ShadowPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &quad_);
    glDeleteBuffers(1, &instances_);
}

bool ShadowPass::init(std::string& error) {
    if (!program_.build("shadow", kVertex, kFragment, error)) return false;
    viewProjection_ = program_.uniform("uViewProjection");
    cameraPosition_ = program_.uniform("uCameraPosition");
    fogRange_ = program_.uniform("uFogRange");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quad_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    // One vec4 takes in centre and darkness, and the next size and along, so these fields must
    // stay adjacent and in this order in Instance.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, centre)));
    // A divisor of 1 moves on per shadow, not per vertex; the corner attribute keeps the default
    // of 0.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, size)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

int ShadowPass::draw(const RenderList& list, const CameraView& camera) {
    if (list.shadows.empty()) return 0;
    staged_.resize(list.shadows.size());
    for (std::size_t i = 0; i < list.shadows.size(); ++i) {
        const GroundShadow& s = list.shadows[i];
        staged_[i] = {{s.centre.x, s.centre.y, s.centre.z},
                      std::clamp(s.darkness, 0.0f, 1.0f),
                      {s.size.x, s.size.y},
                      {s.along.x, s.along.y}};
    }
    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(camera.viewProjectionMatrix()));
    glUniform3fv(cameraPosition_, 1, glm::value_ptr(camera.position));
    // The shader divides by the span, so equal fog start and end must not give zero.
    const float span = std::max(list.fog.end - list.fog.start, 1e-4f);
    glUniform3f(fogRange_, list.fog.start, span, list.fog.enabled ? 1.0f : 0.0f);

    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance)), staged_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Overlapping shadows must not hide one another, so they leave the depth buffer alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Darkens the colour and leaves the picture's alpha as it is.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows towards the camera in depth, more so at grazing angles, against flicker
    // with the ground almost level with them.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(staged_.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace mc::app
