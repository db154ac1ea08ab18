#pragma once
// The user interface over every camera: images (shapes, colours and fills) and texts, in list
// order, in one draw call.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// The UI pass. Owns its program and vertex buffer; needs a current context.
class UiPass {
  public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds the program; false with `error` set on failure.
    bool init(std::string& error);
    /// Draws `items` over the current framebuffer of `width`×`height` pixels, every pixel value of
    /// the items multiplied by `scale`; returns the number of draw calls made (0 or 1).
    int draw(const std::vector<UiDraw>& items, int width, int height, float scale, const Font& font,
             GLuint atlasTexture);

  private:
    struct Vertex {
        Vec2 position;  // target pixels
        Vec2 local;     // 0..1 across an image, or atlas coordinates for text
        Vec4 color;
        Vec4 shape;  // image width and height, corner radius, ring width (target pixels)
        Vec4 fill;   // sprite (4 for text), fill method, origin (+4 anticlockwise), amount
    };

    void addRect(PixelRect r, Vec2 uvMin, Vec2 uvMax, Vec4 color, Vec4 shape, Vec4 fill);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    GLint target_ = -1, atlas_ = -1;
};

}  // namespace mc::app
