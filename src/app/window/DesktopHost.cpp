#include "app/window/DesktopHost.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace mc::app {

void DesktopHost::openUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "morphcity: refusing to open an address that is not https://\n");
        return;
    }
    // SDL reports success even when nothing opened, so there is nothing more to check.
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "morphcity: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

void DesktopHost::setKeepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace mc::app
