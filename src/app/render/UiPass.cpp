/*
 * Turns the list of images and texts into one stream of triangles and draws it with a single
 * program. `draw` scales each item to target pixels, and `addRect` writes six vertices per image
 * or glyph, each carrying the shape and fill data its fragments need. A sprite number in the
 * vertex tells the shader whether to cut a shape or read the font atlas, which is what lets both
 * kinds share a draw call. Vertices keep list order and depth testing is off, so later items cover
 * earlier ones.
 */
#include "app/render/UiPass.h"

#include <cstddef>

namespace mc::app {
namespace {

// Positions are pixels from the bottom-left: on a target 200 wide, x = 100 becomes 0, the middle.
// Shape and fill are flat because all six vertices of a rectangle carry the same values.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
uniform vec2 uTarget;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprite 0 is a plain rectangle, 1 a rounded one, 2 an ellipse, 3 a ring and 4 a glyph. The shapes
// measure a distance in pixels and turn it into coverage over about one pixel, which smooths their
// edges. The corner radius is capped at half the shorter side, so a 100 by 20 image with radius 50
// uses 10 and gets round ends. A radial fill with origin 2 starts at the top, and a clockwise
// amount of 0.25 shows the top right quarter.
constexpr const char* kFragment = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 oColor;
const float kTwoPi = 6.28318530718;

// Whether the fill shows this point of the image (local 0..1 across it).
bool filled(vec2 uv) {
    float method = vFill.y;
    float origin = mod(vFill.z, 4.0);
    float amount = vFill.w;
    if (method < 0.5 || amount >= 1.0) return true;
    if (method < 1.5) return origin < 0.5 ? uv.x < amount : uv.x > 1.0 - amount;
    if (method < 2.5) return origin < 0.5 ? uv.y < amount : uv.y > 1.0 - amount;
    // Radial: the sweep starts at the bottom, right, top or left and turns clockwise unless +4.
    float start = origin < 0.5 ? -0.25 * kTwoPi : origin < 1.5 ? 0.0 : origin < 2.5 ? 0.25 * kTwoPi : 0.5 * kTwoPi;
    vec2 p = uv - 0.5;
    float angle = atan(p.y, p.x);
    float sweep = vFill.z < 3.5 ? start - angle : angle - start;
    return mod(sweep, kTwoPi) < amount * kTwoPi;
}

void main() {
    float sprite = vFill.x;
    float alpha = 1.0;
    if (sprite > 3.5) {
        float d = texture(uAtlas, vLocal).r;
        float w = max(fwidth(d), 1e-4) * 0.7;
        alpha = smoothstep(0.5 - w, 0.5 + w, d);
    } else {
        if (!filled(vLocal)) discard;
        vec2 size = vShape.xy;
        vec2 p = (vLocal - 0.5) * size;
        if (sprite > 0.5 && sprite < 1.5) {
            float r = min(vShape.z, 0.5 * min(size.x, size.y));
            vec2 q = abs(p) - (0.5 * size - r);
            float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
            alpha = clamp(0.5 - d, 0.0, 1.0);
        } else if (sprite > 1.5) {
            float radius = 0.5 * min(size.x, size.y);
            float len = length(p / (0.5 * size)) * radius;  // pixels out from the centre, as on a circle
            alpha = clamp(0.5 - (len - radius), 0.0, 1.0);
            if (sprite > 2.5) alpha *= clamp(0.5 + (len - (radius - vShape.w)), 0.0, 1.0);
        }
    }
    if (alpha <= 0.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

PixelRect scaled(PixelRect r, float s) {
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace

UiPass::~UiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

bool UiPass::init(std::string& error) {
    if (!program_.build("ui", kVertex, kFragment, error)) return false;
    target_ = program_.uniform("uTarget");
    atlas_ = program_.uniform("uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const std::size_t offsets[] = {offsetof(Vertex, position), offsetof(Vertex, local),
                                   offsetof(Vertex, color), offsetof(Vertex, shape), offsetof(Vertex, fill)};
    const GLint sizes[] = {2, 2, 4, 4, 4};
    // The index is the shader's attribute location, so both arrays must follow the order of the
    // locations in the vertex shader.
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsets[a]));
    }
    glBindVertexArray(0);
    return true;
}

void UiPass::addRect(PixelRect r, Vec2 uvMin, Vec2 uvMax, Vec4 color, Vec4 shape, Vec4 fill) {
    const Vertex a{{r.x, r.y}, uvMin, color, shape, fill};
    const Vertex b{{r.x + r.w, r.y}, {uvMax.x, uvMin.y}, color, shape, fill};
    const Vertex c{{r.x + r.w, r.y + r.h}, uvMax, color, shape, fill};
    const Vertex d{{r.x, r.y + r.h}, {uvMin.x, uvMax.y}, color, shape, fill};
    // Two triangles share the diagonal from a to c. The winding does not matter while culling is
    // off.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

int UiPass::draw(const std::vector<UiDraw>& items, int width, int height, float scale, const Font& font,
                 GLuint atlasTexture) {
    vertices_.clear();
    for (const UiDraw& item : items) {
        if (const auto* image = std::get_if<UiImage>(&item)) {
            const PixelRect r = scaled(image->rect, scale);
            // Such an image would cover nothing, and the ellipse code divides by the size.
            if (r.w <= 0.0f || r.h <= 0.0f) continue;
            // Packs two values in one float: origin 2 anticlockwise becomes 6, from which the
            // shader gets the origin as 6 mod 4 = 2 and the direction from 6 being above 3.5. The
            // mask keeps the origin within 0 to 3, so that the two cannot mix.
            const float origin = static_cast<float>(image->fillOrigin & 3) + (image->clockwise ? 0.0f : 4.0f);
            addRect(r, {0, 0}, {1, 1}, image->color,
                    {r.w, r.h, image->cornerRadius * scale, image->ringWidth * scale},
                    {static_cast<float>(image->sprite), static_cast<float>(image->fill), origin,
                     glm::clamp(image->fillAmount, 0.0f, 1.0f)});
        } else if (const auto* text = std::get_if<UiText>(&item)) {
            glyphs_.clear();
            // Laid out at the final pixel size, so the quads need no further scaling.
            font.layout(text->text, text->pixelSize * scale, scaled(text->rect, scale), text->alignX,
                        text->alignY, glyphs_);
            for (const GlyphQuad& g : glyphs_) {
                // Sprite 4 selects the atlas branch, which reads neither the shape nor the other
                // fill values.
                addRect({g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y}, g.uvMin, g.uvMax,
                        text->color, Vec4(0.0f), {4.0f, 0.0f, 0.0f, 1.0f});
            }
        }
    }
    // Returns before any GL state is touched.
    if (vertices_.empty()) return 0;
    program_.use();
    glUniform2f(target_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(atlas_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.75.
    // Using the source alpha as its own factor would make the target too transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace mc::app
