// The game binary: the window by default, or a headless run from an input file.
#include <cstdio>

#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"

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
    if (options.headless) return mc::app::runHeadless(options);
    std::fprintf(stderr, "morphcity: this build has no window yet; run with --headless\n");
    return 2;
}
