#pragma once
// An offscreen picture: a framebuffer with an RGBA8 colour texture and a depth buffer.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mc::app {

/// Owns one framebuffer and its attachments. Needs a current context for every call.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the attachments at `width`×`height` pixels when the size changed; false with
    /// `error` set when GL cannot make such a framebuffer (for example larger than it allows).
    bool resize(int width, int height, std::string& error);
    /// Binds the framebuffer for drawing.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    /// The framebuffer object's name.
    GLuint framebuffer() const { return framebuffer_; }
    /// The colour texture, for drawing this picture into another.
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The picture as RGBA bytes, bottom row first (GL's order).
    std::vector<std::uint8_t> readPixels() const;

  private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace mc::app
