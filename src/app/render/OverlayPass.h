#pragma once
// The unlit things of the world, built on the CPU for each camera and drawn in one call with
// blending: line ribbons facing the camera, text, and round particle billboards.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// The overlay pass. Owns its program and vertex buffer; needs a current context.
class OverlayPass {
  public:
    OverlayPass() = default;
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    /// Builds the program; false with `error` set on failure.
    bool init(std::string& error);
    /// Draws the list's lines, texts and particles for `camera`, texts from `font`'s atlas in
    /// `atlasTexture`; returns the number of draw calls made (0 or 1).
    int draw(const RenderList& list, const CameraView& camera, const Font& font, GLuint atlasTexture);

  private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
        float mode;  // 0 solid, 1 round particle, 2 text
    };

    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Vec4 color, float mode);
    void addLine(const LineStrip& line, const CameraView& camera);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    GLint viewProjection_ = -1, atlas_ = -1, cameraPosition_ = -1, fogColor_ = -1, fogRange_ = -1;
};

}  // namespace mc::app
