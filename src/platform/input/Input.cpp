/*
 * Keeps the held state of buttons and keys from frame to frame, and turns changes in it into the
 * down and up sets, which `beginFrame` empties.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace mc {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f);
}

void Input::beginFrame() {
    mouseDown_.clear();
    mouseUp_.clear();
    keysDown_.clear();
    keysUp_.clear();
}

void Input::setMouseButton(int b, bool held) {
    const bool was = mouseHeld_.count(b) != 0;
    // A repeated state is no change, so a button reported as held over ten frames counts as down
    // only in the first.
    if (held == was) return;
    if (held) {
        mouseHeld_.insert(b);
        mouseDown_.insert(b);
    } else {
        mouseHeld_.erase(b);
        mouseUp_.insert(b);
    }
}

void Input::setKey(const std::string& name, bool held) {
    const bool was = keysHeld_.count(name) != 0;
    if (held == was) return;
    if (held) {
        keysHeld_.insert(name);
        keysDown_.insert(name);
    } else {
        keysHeld_.erase(name);
        keysUp_.insert(name);
    }
}

}  // namespace mc
