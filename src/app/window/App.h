#pragma once
// The game in a window: an SDL2 window with an OpenGL ES 3.0 context, one `frame()` per displayed
// frame (a desktop loop calls it; a browser callback can), the app lifecycle and screenshots. Also
// the offscreen screenshot run of the command line.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/render/Renderer.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "app/window/DesktopHost.h"
#include "app/window/EventTranslator.h"
#include "app/window/MixerAudio.h"

namespace mc {
class RenderSystem;
}

namespace mc::app {

/// The window app. One per process; single-threaded.
class App {
  public:
    /// Opens the window and starts the game at the options' scene; null with `error` set when
    /// there is no display or no OpenGL ES 3.0, or the game cannot start.
    static std::unique_ptr<App> create(const RunOptions& options, std::string& error);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Pumps events, runs one game frame of the real time passed, draws it and shows it; false
    /// once the window closed or the game quit.
    bool frame();
    /// Calls `frame` until it returns false; the process exit code.
    int run();

    /// The running game.
    Runner& runner() { return *runner_; }

    /// The app goes to the background (sound suspended, the store saved) or comes back; SDL's
    /// lifecycle events call these, and so can a host whose background SDL does not report.
    void enterBackground();
    void enterForeground();

    /// Called with the path of every screenshot written (replaces the previous one; empty to remove).
    void setScreenshotWritten(std::function<void(const std::string& path)> written) {
        screenshotWritten_ = std::move(written);
    }

  private:
    App() = default;
    static int watchLifecycle(void* app, SDL_Event* e);
    void updateScreen();
    void draw(const RenderList& list);
    void openController(int deviceIndex);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    bool watching_ = false;
    bool vsync_ = false;
    DesktopHost host_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<MixerAudio> audio_;
    RenderSystem* render_ = nullptr;  // owned by the engine
    EventTranslator events_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    Uint64 lastCounter_ = 0;
    long long frameNumber_ = 0;
    bool closed_ = false;
    std::function<void(const std::string&)> screenshotWritten_;
};

/// The `--screenshot` run: N frames offscreen (no window, no sound) with the options' input file,
/// the last one written to the options' PNG file. Returns the process exit code.
int runScreenshot(const RunOptions& options);

}  // namespace mc::app
