#pragma once
// A hidden SDL window with a current OpenGL ES 3.0 context, for tests and headless pictures.
// Uses SDL's offscreen video driver (EGL without a display) unless SDL_VIDEODRIVER names another.
#include <memory>
#include <string>

struct SDL_Window;

namespace mc::app {

/// Owns the hidden window, its GL context and one reference on SDL's video subsystem.
class GlContext {
  public:
    /// A current GLES 3.0 context with a `width`×`height` pixel window; null with `error` set when
    /// no such context can be made on this machine.
    static std::unique_ptr<GlContext> create(int width, int height, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Makes this context current on the calling thread.
    void makeCurrent();
    /// The hidden window (owned by this object).
    SDL_Window* window() const { return window_; }

  private:
    GlContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace mc::app
