#pragma once
// The grey picture of the death scenes, switched on the cameras the scene lists.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace mc::game {

/// Switches the grayscale effect of the camera on each object of `cameras`, in index order.
void setGrayscale(std::vector<Ref<Object>>& cameras, bool on);

}  // namespace mc::game
