#pragma once
// Full-screen triangles: the sky gradient behind a camera's scene, and the copy of a camera's
// offscreen picture through the grayscale effect.
#include <GLES3/gl3.h>

#include <string>

#include "app/render/GlProgram.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// The full-screen pass. Owns its programs; needs a current context.
class ScreenPass {
  public:
    ScreenPass() = default;
    ~ScreenPass();
    ScreenPass(const ScreenPass&) = delete;
    ScreenPass& operator=(const ScreenPass&) = delete;

    /// Builds the programs; false with `error` set on failure.
    bool init(std::string& error);
    /// Fills the current viewport with `camera`'s sky, seen through `view`; writes no depth.
    void drawSky(const RenderCamera& camera, const CameraView& view);
    /// Fills the current viewport with `texture` turned grey (luminance of its colours).
    void drawGrayscale(GLuint texture);

  private:
    GlProgram sky_;
    GlProgram gray_;
    GLuint vao_ = 0;
    GLint skyRotation_ = -1, skyTanHalf_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyGround_ = -1;
    GLint grayTexture_ = -1;
};

}  // namespace mc::app
