/*
 * Keeps a queue of picture requests, each stamped with the frame count at which it was accepted.
 * Both queueing and taking first drop entries from earlier frames, so the queue never outgrows one
 * frame's requests.
 */
#include "platform/view/Screenshots.h"

#include <cassert>
#include <cstdio>
#include <memory>

#include "platform/core/ContentFile.h"
#include "platform/core/Stage.h"

namespace mc {

Screenshots& Screenshots::of(Stage& world) {
    if (auto* s = world.system<Screenshots>()) return *s;
    return world.addSystem(std::make_unique<Screenshots>(world));
}

// The `mc::` matters: unqualified, the name would find this member and recurse without end.
bool Screenshots::isPlainFileName(std::string_view name) { return mc::isPlainFileName(name); }

bool Screenshots::request(const std::string& fileName, int multiple) {
    assert(multiple >= 1 && "a screenshot is at least the screen's size");
    if (!isPlainFileName(fileName)) {
        std::fprintf(stderr, "morphcity: screenshot name '%s' refused: it must be a plain file name\n",
                     fileName.c_str());
        return false;
    }
    dropStale();
    pending_.push_back({fileName, multiple, world_.clock().frameCount()});
    world_.trace().emit("screenshot", {{"file", fileName}, {"multiple", multiple}});
    return true;
}

std::vector<ScreenshotRequest> Screenshots::takePending() {
    dropStale();
    std::vector<ScreenshotRequest> out;
    // The swap leaves the queue empty, so each request is handed out once.
    out.swap(pending_);
    return out;
}

// Being const, it filters out stale entries instead of erasing them.
std::vector<ScreenshotRequest> Screenshots::pending() const {
    std::vector<ScreenshotRequest> out;
    for (const auto& r : pending_)
        if (r.frame == world_.clock().frameCount()) out.push_back(r);
    return out;
}

void Screenshots::dropStale() {
    // A request is for the frame that made it; without a renderer nobody takes it, so it goes.
    const long long now = world_.clock().frameCount();
    // At frame 12 a request from 11 goes and one from 12 stays.
    std::erase_if(pending_, [now](const ScreenshotRequest& r) { return r.frame < now; });
}

}  // namespace mc
