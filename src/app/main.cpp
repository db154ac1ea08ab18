// The game binary: the window by default, a headless run from an input file, the scripted player,
// or an offscreen screenshot.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/render/StartTimings.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "app/window/App.h"

namespace {

// `--timings` concerns this binary's start-up, not the run: it is taken out before the run's
// options are read.
std::vector<char*> withoutTimings(int argc, char** argv, bool& timings) {
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--timings") == 0) {
            timings = true;
        } else {
            kept.push_back(argv[i]);
        }
    }
    kept.push_back(nullptr);
    return kept;
}

constexpr const char* kTimingsUsage =
    "  --timings     print to stderr when each start-up phase ended and the first frame was\n"
    "                drawn, in milliseconds from the start of the process (docs/startup.md)\n";

}  // namespace

int main(int argc, char** argv) {
    bool timings = false;
    std::vector<char*> args = withoutTimings(argc, argv, timings);
    if (timings) mc::app::StartTimings::instance().enable();
    const auto parsed = mc::app::parseArgs(static_cast<int>(args.size()) - 1, args.data());
    if (parsed.help) {
        std::fputs(mc::app::usage(), stdout);
        std::fputs(kTimingsUsage, stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "morphcity: %s\n%s%s", parsed.error.c_str(), mc::app::usage(), kTimingsUsage);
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
