/*
 * Writes one flag on each listed camera, so a second call with `false` undoes the effect.
 */
#include "game/actors/Grayscale.h"

#include "platform/view/Camera.h"

namespace mc::game {

void setGrayscale(std::vector<Ref<Object>>& cameras, bool on) {
    for (auto& camera : cameras) part<Camera>(camera).grayscale = on;
}

}  // namespace mc::game
