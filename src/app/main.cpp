// The game binary: the window by default, a headless run from an input file, the scripted player,
// or an offscreen screenshot.
#include <cstdio>

#include "app/autoplay/Autoplay.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "app/window/App.h"

int main(int argc, char** argv) {
    const auto parsed = mc::app::parseArgs(argc, argv);
    if (parsed.help) {
        std::fputs(mc::app::usage(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "morphcity: %s\n%s", parsed.error.c_str(), mc::app::usage());
        return 2;
    }
    const auto& options = *parsed.options;
    if (options.autoplay) return mc::app::runAutoplay(options);
    if (options.headless) return mc::app::runHeadless(options);
    if (!options.screenshot.empty()) return mc::app::runScreenshot(options);

    std::string error;
    auto app = mc::app::App::create(options, error);
    if (!app) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        return 2;
    }
    return app->run();
}
