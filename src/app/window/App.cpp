#include "app/window/App.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

#include "app/render/GlContext.h"
#include "app/render/StartTimings.h"
#include "app/window/HelperThread.h"
#include "platform/audio/Audio.h"
#include "platform/draw/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Screenshots.h"

namespace mc::app {

namespace {

void printLog(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The game's screenshot requests of the frame just drawn, written into the per-user data folder.
// The folder is the one the headless store uses too, so both modes keep one save file.
void writeRequestedScreenshots(World& world, Renderer& renderer, const RenderList& list,
                               const std::function<void(const std::string&)>& written = {}) {
    auto* shots = world.system<Screenshots>();
    if (!shots) return;
    for (const ScreenshotRequest& r : shots->takePending()) {
        const std::string path = r.pathIn(userDataDir()).string();
        std::string error;
        if (renderer.saveScreenshot(list, world.input().screenWidth(), world.input().screenHeight(),
                                    r.multiple, path, error)) {
            std::printf("morphcity: screenshot written to %s\n", path.c_str());
            if (written) written(path);
        } else {
            std::fprintf(stderr, "morphcity: screenshot not written: %s\n", error.c_str());
        }
    }
}

// Sources that started while the scene loaded, before there was a sound device, start again now.
void restartSources(World& world) {
    const std::vector<AudioSource*> sources = world.findAll<AudioSource>();  // copied: playing runs hooks
    for (AudioSource* s : sources)
        if (s->isActiveAndEnabled() && s->isPlaying()) s->play();
}

}  // namespace

std::unique_ptr<App> App::create(const RunOptions& options, std::string& error) {
    // Each touch reaches the game once, as a finger; the Android back key arrives as a key.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto begin = StartTimings::Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + "); --screenshot and --headless need none";
        return nullptr;
    }
    std::unique_ptr<App> app(new App());
    // The game and its scene need no GL: they load on a helper thread while this one makes the
    // window, the context and the shaders. SDL is called from this thread only.
    app->host_.hold();
    std::string gameError;
    HelperThread loading([&app, &options, &gameError] {
        StartPhase phase("game and scene loaded");
        app->runner_ = Runner::create(options, gameError, &app->host_);
    });
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        std::fprintf(stderr, "morphcity: no display: the window is invisible (video driver %s)\n", driver);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "morphcity: no game controllers: %s\n", SDL_GetError());
    StartTimings::instance().mark("SDL video and controllers", begin);
    begin = StartTimings::Clock::now();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    app->window_ =
        SDL_CreateWindow("Morph City", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!app->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    app->context_ = SDL_GL_CreateContext(app->window_);
    if (!app->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        error = std::string("no OpenGL ES 3.0 context: got ") + (version ? version : "no version");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The page's animation frames pace the loop; there is no swap interval to set before it runs.
    app->vsync_ = true;
#else
    app->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
#endif
    StartTimings::instance().mark("window and GL context", begin);

    app->renderer_ = Renderer::create({}, error);
    if (!app->renderer_) return nullptr;
    loading.finish();
    app->host_.release();
    if (!app->runner_) {
        error = gameError;
        return nullptr;
    }
    World& world = app->runner_->world();
    world.logSink = printLog;

    std::string audioError;
    begin = StartTimings::Clock::now();
    app->audio_ = MixerAudio::open(world.contentDir(), audioError);
    StartTimings::instance().mark("sound device", begin);
    if (app->audio_) {
        world.audio().setBackend(app->audio_.get());
        if (world.audio().paused()) app->audio_->setPaused(true);
        restartSources(world);
    } else {
        std::fprintf(stderr, "morphcity: %s; the game stays silent\n", audioError.c_str());
    }

    app->render_ = &app->runner_->engine().render();
    App* self = app.get();
    app->render_->setSink([self](const RenderList& list) { self->draw(list); });
    // A press on any graphic belongs to the interface, also where it presses nothing (a panel).
    app->events_.setUiTargetTest([&world](Vec2 p) { return world.ui().graphicAt(p) != nullptr; });
    world.input().setPlatform(platformFromName(SDL_GetPlatform()));

    SDL_AddEventWatch(&App::watchLifecycle, self);
    app->watching_ = true;
    app->updateScreen();
    app->lastCounter_ = SDL_GetPerformanceCounter();
    return app;
}

App::~App() {
    if (watching_) SDL_DelEventWatch(&App::watchLifecycle, this);
    if (runner_) {
        runner_->world().audio().setBackend(nullptr);
        runner_->store().flush();
    }
    // The world goes first: its sources stop their voices, its render sink points at this app.
    runner_.reset();
    audio_.reset();
    renderer_.reset();
    if (controller_) SDL_GameControllerClose(controller_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int App::watchLifecycle(void* app, SDL_Event* e) {
    auto* self = static_cast<App*>(app);
    switch (e->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            self->enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            self->enterForeground();
            break;
        default:
            break;
    }
    return 0;
}

void App::enterBackground() {
    // The system may give the app no more time once it is in the background: save now.
    if (audio_) audio_->setSuspended(true);
    if (runner_) runner_->store().flush();
}

void App::enterForeground() {
    if (audio_) audio_->setSuspended(false);
}

void App::openController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

void App::updateScreen() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    // A minimised window has no pixels; the game keeps the last real size.
    if (pw > 0 && ph > 0) events_.setScreen(pw, ph, ww, wh);
}

void App::draw(const RenderList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_->draw(list, pixelWidth_, pixelHeight_, 1.0f);
}

bool App::frame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // The world caps a stall (a dragged window, a debugger) at its longest frame.
    const float dt = static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;

    World& world = runner_->world();
    Input& in = world.input();
    events_.beginFrame(in);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreen();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                openController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller_ &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                }
                break;
            default:
                break;
        }
        events_.handle(e, in);
    }
    updateScreen();
    events_.endFrame(in);

    const auto begin = StartTimings::Clock::now();
    runner_->step(++frameNumber_, dt);
    writeRequestedScreenshots(world, *renderer_, render_->lastList(), screenshotWritten_);
    SDL_GL_SwapWindow(window_);
    if (frameNumber_ == 1) {
        StartTimings::instance().mark("first frame drawn and shown", begin);
        StartTimings::instance().firstFrame();
        StartTimings::instance().print(stderr);
    }
    // Without vsync (or while minimised, when swaps return at once) the loop would spin.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_Delay(16);
    else if (!vsync_)
        SDL_Delay(1);
    return !closed_ && !world.quitRequested() && !host_.quitAsked();
}

int App::run() {
    while (frame()) {
    }
    runner_->finish();
    return 0;
}

int runScreenshot(const RunOptions& options) {
    std::string error;
    std::unique_ptr<GlContext> gl;
    std::unique_ptr<Renderer> renderer;
    DesktopHost host;
    std::unique_ptr<Runner> runner;
    // The game and its scene need no GL: they load on a helper thread while this one makes the
    // context and the shaders.
    host.hold();
    std::string gameError;
    HelperThread loading([&runner, &options, &gameError, &host] {
        StartPhase phase("game and scene loaded");
        runner = Runner::create(options, gameError, &host);
    });
    {
        StartPhase phase("GL context");
        gl = GlContext::create(options.width, options.height, error);
    }
    if (!gl) {
        std::fprintf(stderr, "morphcity: cannot render offscreen: %s\n", error.c_str());
        return 3;
    }
    {
        StartPhase phase("renderer");
        renderer = Renderer::create({}, error);
    }
    if (!renderer) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        return 3;
    }
    loading.finish();
    host.release();
    if (!runner) {
        std::fprintf(stderr, "morphcity: %s\n", gameError.c_str());
        return 2;
    }
    World& world = runner->world();
    world.logSink = printLog;
    auto& render = runner->engine().render();
    // The frames are drawn only when a picture is asked for; the lists are built every frame.
    render.setSink([](const RenderList&) {});
    long long f = 1;
    for (; f <= options.frames && !world.quitRequested() && !host.quitAsked(); ++f) {
        const auto begin = StartTimings::Clock::now();
        runner->step(f, options.dt);
        if (f == 1) StartTimings::instance().mark("first game frame", begin);
        writeRequestedScreenshots(world, *renderer, render.lastList());
    }
    if (f == 1) render.render(world);
    runner->finish();
    if (!renderer->saveScreenshot(render.lastList(), options.width, options.height, 1, options.screenshot,
                                  error)) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        return 1;
    }
    StartTimings::instance().print(stderr);
    return 0;
}

}  // namespace mc::app
