#pragma once
// Draws the list's ground shadows: soft dark ellipses lying flat on the ground, blended over the
// opaque picture in one instanced draw call, faded by the fog like the ground under them.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "app/render/GlProgram.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// The shadow pass. Owns its program and buffers; needs a current context.
class ShadowPass {
  public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Builds the program and the quad; false with `error` set on failure.
    bool init(std::string& error);
    /// Draws every shadow of `list` for `camera` over what is drawn; returns the draw calls made.
    int draw(const RenderList& list, const CameraView& camera);

  private:
    struct Instance {
        float centre[3];
        float darkness;
        float size[2];
        float along[2];
    };

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint quad_ = 0;
    GLuint instances_ = 0;
    std::vector<Instance> staged_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, fogRange_ = -1;
};

}  // namespace mc::app
