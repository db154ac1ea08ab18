#pragma once
// Draws the list's primitives lit by the one directional light, the ambient colour and the fog,
// one instanced draw call per primitive kind (and facing) for the opaque items in a camera's view.
// A box with a window grid shows window panes in frames on its four sides, drawn in the fragment
// shader from its world size: dark glass that shows the camera's sky by day, about four in ten lit
// by the list's window glow at night, chosen by a hash of the cell and of where the box stands.
#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

#include "app/render/GlProgram.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// The mesh pass. Owns its program, meshes and instance buffers; needs a current context.
class MeshPass {
  public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Builds the program and uploads the primitive meshes; false with `error` set on failure.
    bool init(std::string& error);
    /// Sorts the frame's opaque items into per-kind batches for every camera of the frame.
    void prepare(const RenderList& list);
    /// Draws the prepared opaque items for `camera` seen as `view`; returns the draw calls made.
    int drawOpaque(const RenderList& list, const RenderCamera& camera, const CameraView& view);
    /// Draws the see-through items far to near over what is drawn; returns the draw calls made.
    int drawSeeThrough(const RenderList& list, const RenderCamera& camera, const CameraView& view);

  private:
    struct Instance {
        float model[16];
        float color[4];
        float emissive[4];
        float windows[4];  // cell width and height, then unused
        float windowColor[4];
    };
    // Items of one kind and facing, consecutive in an instance buffer.
    struct Run {
        int key = 0;  // kind * 2 + mirrored, + 2 * the kinds for the windowed program
        int first = 0;
        int count = 0;
    };

    void setUniforms(const RenderList& list, const RenderCamera& camera, const CameraView& view);
    void cull(const CameraView& camera);
    int drawRuns(const std::vector<Run>& runs, GLuint buffer);

    // Where each program keeps the uniforms they share (-1 for those the compiler dropped).
    struct Uniforms {
        GLint viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColor = -1, ambient = -1,
              fogColor = -1, fogRange = -1, skyTop = -1, skyHorizon = -1, windowGlow = -1;
    };

    std::array<GlProgram, 2> programs_;  // plain, then windowed
    std::array<Uniforms, 2> uniforms_;
    std::array<GLuint, kPrimitiveCount> vao_{};
    std::array<GLuint, kPrimitiveCount> vertexBuffer_{};
    std::array<GLuint, kPrimitiveCount> indexBuffer_{};
    std::array<GLsizei, kPrimitiveCount> indexCount_{};
    std::array<float, kPrimitiveCount> radius_{};  // of a sphere about the origin holding the unit shape
    GLuint blendedBuffer_ = 0;
    GLuint visibleBuffer_ = 0;
    std::vector<Instance> opaque_;
    std::vector<Vec4> opaqueBounds_;  // world centre and radius of each of `opaque_`
    std::vector<Run> opaqueRuns_;
    std::vector<Instance> visible_;  // the opaque items in the camera's view
    std::vector<Run> visibleRuns_;
    std::vector<int> blendedItems_;  // indices into the list's meshes
    std::vector<Instance> blended_;
    std::vector<Run> blendedRuns_;
};

}  // namespace mc::app
