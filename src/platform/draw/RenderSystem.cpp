#include "platform/draw/RenderSystem.h"

#include "platform/core/Stage.h"

namespace mc {

void RenderSystem::render(Stage& world) {
    if (!sink_) return;
    if (!builder_) builder_ = std::make_unique<RenderListBuilder>(models_);
    builder_->build(world, list_);
    sink_(list_);
}

}  // namespace mc
