#include "platform/draw/RenderSystem.h"

#include "platform/core/Stage.h"
#include "platform/draw/FollowCanvas.h"
#include "platform/draw/ModelRenderer.h"

namespace mc {

void RenderSystem::render(Stage& world) {
    // Placed in headless runs too, so that presses and traces meet what a window would show.
    FollowCanvas::placeAll(world);
    if (!sink_) return;
    if (!builder_) builder_ = std::make_unique<RenderListBuilder>(models_);
    builder_->build(world, list_);
    sink_(list_);
}

void RenderSystem::sceneLoaded(Stage& world) {
    for (const ModelRenderer* r : world.findAll<ModelRenderer>())
        if (!r->model.empty()) models_.get(r->model);
}

}  // namespace mc
