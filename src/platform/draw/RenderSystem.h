#pragma once
// The engine's drawing moment: each frame's render list goes to a sink that the app sets, so the
// engine itself never touches a graphics API.
#include <functional>
#include <memory>

#include "platform/core/System.h"
#include "platform/draw/RenderListBuilder.h"
#include "platform/render/RenderList.h"

namespace mc {

/// Builds the frame's RenderList after the after-frame updates and hands it to the sink.
class RenderSystem : public System {
  public:
    /// A system drawing the models of `models` (borrowed: the world's one model cache).
    explicit RenderSystem(ModelLibrary& models) : models_(models) {}

    /// Receives the frame's list; it is valid for the call only.
    using Sink = std::function<void(const RenderList&)>;

    /// Sets the sink (empty: frames are not built at all, as in headless runs).
    void setSink(Sink sink) { sink_ = std::move(sink); }
    /// Places the follow canvases, then builds and hands out the list when a sink is set.
    void render(Stage& world) override;
    /// Reads the models of every model renderer in the scene, active or not.
    void sceneLoaded(Stage& world) override;

    /// The list of the last frame built.
    const RenderList& lastList() const { return list_; }
    /// The builder, made on the first frame built (null before).
    RenderListBuilder* builder() const { return builder_.get(); }

  private:
    ModelLibrary& models_;
    Sink sink_;
    std::unique_ptr<RenderListBuilder> builder_;
    RenderList list_;
};

}  // namespace mc
