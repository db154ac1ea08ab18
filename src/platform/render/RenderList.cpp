/*
 * Empties the per-frame draw lists while light, ambient, fog and windowGlow survive.
 */
#include "platform/render/RenderList.h"

namespace mc {

void RenderList::clearItems() {
    cameras.clear();
    meshes.clear();
    shadows.clear();
    lines.clear();
    texts.clear();
    particles.clear();
    ui.clear();
}

}  // namespace mc
