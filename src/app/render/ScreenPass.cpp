/*
 * Draws two full-viewport effects, a sky gradient and a grey copy of a texture, each with one
 * triangle whose corners the vertex shader makes from gl_VertexID. `init` must succeed before
 * either draw, since it builds the programs and looks up the uniforms they set. Both draws share
 * the vertex array and leave depth writes on again, but depth testing, blending and culling stay
 * off.
 */
#include "app/render/ScreenPass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace mc::app {
namespace {

// One triangle that covers the viewport; no vertex buffer needed.
constexpr const char* kVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The height y of the view ray picks the colour. Above the horizon the square root hurries the
// blend, so y = 0.25 is already half way to the top colour; below it the ground colour is complete
// at y = -0.02, about one degree down.
constexpr const char* kSkyFragment = R"(
uniform mat3 uRotation;
uniform vec3 uTanHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec2 vNdc;
out vec4 oColor;
void main() {
    // uTanHalf.z is 1 for a perspective view: its rays spread; an orthographic one looks straight.
    vec3 local = vec3(vNdc * uTanHalf.xy * uTanHalf.z, 1.0);
    float y = normalize(uRotation * local).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, smoothstep(0.0, 0.02, -y));
    oColor = vec4(c, 1.0);
}
)";

constexpr const char* kGrayFragment = R"(
uniform sampler2D uTexture;
in vec2 vNdc;
out vec4 oColor;
void main() {
    vec3 c = texture(uTexture, vNdc * 0.5 + 0.5).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    oColor = vec4(vec3(luma), 1.0);
}
)";

}  // namespace

ScreenPass::~ScreenPass() {
    glDeleteVertexArrays(1, &vao_);
}

bool ScreenPass::init(std::string& error) {
    if (!sky_.build("sky", kVertex, kSkyFragment, error)) return false;
    if (!gray_.build("grayscale", kVertex, kGrayFragment, error)) return false;
    skyRotation_ = sky_.uniform("uRotation");
    skyTanHalf_ = sky_.uniform("uTanHalf");
    skyTop_ = sky_.uniform("uTop");
    skyHorizon_ = sky_.uniform("uHorizon");
    skyGround_ = sky_.uniform("uGround");
    grayTexture_ = gray_.uniform("uTexture");
    // Stays without attributes: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3) in the
    // shader.
    glGenVertexArrays(1, &vao_);
    return true;
}

void ScreenPass::drawSky(const RenderCamera& camera, const CameraView& view) {
    sky_.use();
    const glm::mat3 rotation = glm::mat3_cast(view.rotation);
    glUniformMatrix3fv(skyRotation_, 1, GL_FALSE, glm::value_ptr(rotation));
    const float tanHalf = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    // With a 90 degree field of view and aspect 2 this sends (2, 1, 1). A zero z collapses every
    // ray to straight ahead, so an orthographic view gets a single sky colour.
    glUniform3f(skyTanHalf_, tanHalf * view.aspect(), tanHalf, view.orthographic ? 0.0f : 1.0f);
    glUniform3fv(skyTop_, 1, glm::value_ptr(Vec3(camera.skyTop)));
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(Vec3(camera.skyHorizon)));
    glUniform3fv(skyGround_, 1, glm::value_ptr(Vec3(camera.skyGround)));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void ScreenPass::drawGrayscale(GLuint texture) {
    gray_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(grayTexture_, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // A depth clear obeys this mask too, so leaving it off would spoil the next one.
    glDepthMask(GL_TRUE);
}

}  // namespace mc::app
