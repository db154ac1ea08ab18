/*
 * Requests a screenshot when the f key goes down and then advances the number in the file name, so
 * image3.png is followed by image4.png.
 */
#include "game/frontend/ScreenShotScript.h"

#include <string>

#include "platform/world/World.h"
#include "platform/input/Input.h"
#include "platform/view/Screenshots.h"

namespace mc::game {

namespace {
constexpr int kResolutionMultiple = 4;
}

void ScreenShotScript::onUpdate() {
    if (!input().keyDown("f")) return;
    Screenshots::of(world()).request("image" + std::to_string(A) + ".png", kResolutionMultiple);
    A += 1;
}

}  // namespace mc::game
