/*
 * Creates a hidden SDL window with an OpenGL ES 3 context and tears both down again. The steps run
 * in a fixed order: video subsystem, attributes, window, context, version check.
 */
#include "app/render/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstring>

namespace mc::app {

std::unique_ptr<GlContext> GlContext::create(int width, int height, std::string& error) {
    // A hint, not an override: SDL_VIDEODRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these initialisations. On failure no `GlContext` exists yet, so its destructor
    // cannot give back a reference that was never taken.
    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a window made later picks its own driver
    if (initialised != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here each early return lets the destructor undo whatever was made so far.
    std::unique_ptr<GlContext> gl(new GlContext());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    gl->window_ = SDL_CreateWindow("morphcity", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl->window_) {
        error = std::string("SDL window (driver ") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "): " + SDL_GetError();
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (!gl->context_) {
        error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Comparing 11 characters accepts 3.1 and 3.2 as well as 3.0.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        error = std::string("OpenGL ES 3.0 context: got ") + (version ? version : "no version");
        return nullptr;
    }
    return gl;
}

GlContext::~GlContext() {
    // The context goes before its window, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace mc::app
