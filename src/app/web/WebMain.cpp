// The game binary of the browser page: the window app's frame under the page's animation frames,
// the content preloaded into the page's file system, the per-user folder in the browser's
// persistent storage (mounted by the page before this runs), and a few calls for the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/RunOptions.h"
#include "app/window/App.h"
#include "platform/core/ContentFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/World.h"

namespace {

// Where the page mounts its persistent storage and preloads the content.
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content";

std::unique_ptr<mc::app::App> app;
unsigned long long syncedSaves = 0;
std::string reply;  // the last answer of mc_web_status, kept for the page to read

// The page copies the storage folder to the browser's storage; it runs one copy at a time.
void syncStorage() { EM_ASM(Module.mcSyncStorage()); }

void syncAfterSaves() {
    const unsigned long long saves = app->runner().store().saveCount();
    if (saves == syncedSaves) return;
    syncedSaves = saves;
    syncStorage();
}

void frame() {
    const bool running = app->frame();
    syncAfterSaves();
    if (running) return;
    // Quitting a page leaves it open: stop the loop and show that the game has ended.
    emscripten_cancel_main_loop();
    app->runner().finish();
    app->runner().store().flush();
    syncStorage();
    EM_ASM(Module.mcEnded());
}

void offerDownload(const std::string& path) {
    EM_ASM({ Module.mcOfferDownload(UTF8ToString($0)); }, path.c_str());
}

}  // namespace

extern "C" {

/// The page was hidden (1) or shown again (0): the phone's background, as the app knows it.
EMSCRIPTEN_KEEPALIVE void mc_web_background(int hidden) {
    if (!app) return;
    if (hidden) {
        app->enterBackground();
        syncedSaves = app->runner().store().saveCount();
        syncStorage();
    } else {
        app->enterForeground();
    }
}

/// What the game shows, as JSON text owned by the module until the next call: the scene's build
/// index and name, the screen in pixels, the whole store, and for each object path or name in
/// `paths` (comma-separated) its screen rectangle in pixels from the bottom-left when it is on a
/// canvas or an on-screen element, else its world position; null when not found or not active.
EMSCRIPTEN_KEEPALIVE const char* mc_web_status(const char* paths) {
    nlohmann::json out;
    if (app) {
        mc::World& world = app->runner().world();
        out["index"] = world.scenes().loadedIndex();
        out["name"] = world.scenes().activeName();
        out["screen"] = {world.input().screenWidth(), world.input().screenHeight()};
        out["store"] = app->runner().store().toJson();
        nlohmann::json found = nlohmann::json::object();
        std::string list = paths ? paths : "";
        for (std::size_t start = 0; start < list.size();) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            const std::string path = list.substr(start, end - start);
            start = end + 1;
            if (path.empty()) continue;
            mc::Object* o = world.findPath(path);
            if (!o || !o->activeInHierarchy()) {
                found[path] = nullptr;
            } else if (o->get<mc::UiRect>() || o->get<mc::ScreenElement>()) {
                const mc::ScreenElement* e = o->get<mc::ScreenElement>();
                const mc::ScreenRect r = e ? e->rect(world.input().screenWidth(), world.input().screenHeight())
                                           : world.ui().rectOf(*o);
                found[path] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
            } else {
                const mc::Vec3 p = o->position();
                found[path] = {{"position", {p.x, p.y, p.z}}};
            }
        }
        out["objects"] = std::move(found);
    }
    reply = mc::toJsonText(out);
    return reply.c_str();
}

}  // extern "C"

int main() {
    // The per-user folder (the store, screenshots) lies in the page's persistent storage.
    setenv("XDG_DATA_HOME", kDataFolder, 1);
    mc::app::RunOptions options;
    options.content = kContentFolder;
    std::string error;
    app = mc::app::App::create(options, error);
    if (!app) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        EM_ASM({ Module.mcFailed(UTF8ToString($0)); }, error.c_str());
        return 2;
    }
    app->setScreenshotWritten(offerDownload);
    // Opening the store may have moved a damaged file aside.
    syncedSaves = app->runner().store().saveCount();
    syncStorage();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
