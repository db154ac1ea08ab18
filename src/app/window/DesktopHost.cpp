/*
 * Passes the game's requests on to SDL, or stores them while the host is held and replays them on
 * release, addresses first and then the last screen wish.
 */
#include "app/window/DesktopHost.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace mc::app {

void DesktopHost::openUrl(const std::string& url) {
    if (held_) {
        heldUrls_.push_back(url);
        return;
    }
    if (url.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "morphcity: refusing to open an address that is not https://\n");
        return;
    }
    // SDL reports success even when nothing opened, so there is nothing more to check.
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "morphcity: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

void DesktopHost::setKeepScreenOn(bool on) {
    if (held_) {
        heldScreenOn_ = on;
        return;
    }
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Clearing the flag first lets the replayed calls reach SDL; otherwise openUrl would append to the
// very list being looped over.
void DesktopHost::release() {
    held_ = false;
    for (const std::string& url : heldUrls_) openUrl(url);
    heldUrls_.clear();
    if (heldScreenOn_) setKeepScreenOn(*heldScreenOn_);
    heldScreenOn_.reset();
}

}  // namespace mc::app
