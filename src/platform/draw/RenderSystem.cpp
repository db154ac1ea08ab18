#include "platform/draw/RenderSystem.h"

#include "platform/world/World.h"

namespace mc {

void RenderSystem::render(World& world) {
    if (!sink_) return;
    if (!builder_) builder_ = std::make_unique<RenderListBuilder>(world.contentDir());
    builder_->build(world, list_);
    sink_(list_);
}

}  // namespace mc
