#pragma once
// Draws a RenderList: every enabled camera in depth order (clear or sky, lit primitives, lines,
// text and particles, then its grayscale effect when flagged), then the user interface on top.
// Needs a current OpenGL ES 3.0 context for its whole life; used from one thread.
#include <memory>
#include <string>

#include "app/render/Font.h"
#include "platform/render/RenderList.h"

namespace mc::app {

class RenderTarget;

/// What the renderer is made with.
struct RendererSettings {
    /// TrueType file of every text, baked when the renderer is made; empty: the font the build baked.
    std::string fontPath;
};

/// Counts of the last frame drawn, for tests and benchmarks.
struct FrameStats {
    int cameras = 0;        ///< cameras drawn
    int meshDrawCalls = 0;  ///< instanced draw calls of primitives, over all cameras
    int drawCalls = 0;      ///< every draw call, full-screen passes and UI included
};

/// The renderer. Owns its GL objects and the font.
class Renderer {
  public:
    /// A renderer on the current context; null with `error` set when the font or a shader fails.
    static std::unique_ptr<Renderer> create(const RendererSettings& settings, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws `list` into the framebuffer bound now, which is `width`×`height` pixels; the UI's pixel
    /// values are multiplied by `uiScale` (cameras already fill their share of any size).
    void draw(const RenderList& list, int width, int height, float uiScale = 1.0f);
    /// Draws `list` into `target` at its size.
    void drawTo(RenderTarget& target, const RenderList& list, float uiScale = 1.0f);
    /// Draws `list`, laid out for a `screenWidth`×`screenHeight` screen, at `multiple` times that
    /// size offscreen and writes it to `path` as PNG; false with `error` set on failure.
    bool saveScreenshot(const RenderList& list, int screenWidth, int screenHeight, int multiple,
                        const std::string& path, std::string& error);

    /// The font every text is drawn with, for measuring during layout.
    const Font& font() const { return *font_; }
    /// Counts of the last `draw`.
    const FrameStats& lastFrame() const { return stats_; }

  private:
    struct Impl;
    Renderer();

    std::unique_ptr<Font> font_;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace mc::app
