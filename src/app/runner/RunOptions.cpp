/*
 * Turns the command line into a RunOptions and finds the folder for per-user data. The parser
 * walks the arguments once, left to right, filling a local set of options, and stops at the first
 * bad one with an error text. Rules that involve several options are checked after the walk, so
 * the order in which they were typed does not matter. Only a line that passes everything yields
 * options.
 */
#include "app/runner/RunOptions.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace mc::app {

// parseArgs does not read this text, so a new option has to be added in both places.
const char* usage() {
    return "usage: morphcity [--headless] [--scene INDEX|NAME] [--frames N] [--dt SECONDS] [--size WxH]\n"
           "                 [--input FILE] [--trace FILE|-] [--store FILE] [--watch PATH|NAME,...]\n"
           "                 [--seed N] [--content DIR] [--screenshot FILE]\n"
           "       morphcity --autoplay [--scene INDEX] [--levels K] [--record FILE] [--trace FILE|-]\n"
           "                 [--store FILE]\n"
           "  --headless    run without a window, as fast as possible, for N frames of dt seconds\n"
           "  --screenshot  run N frames offscreen and write the last one as a PNG file\n"
           "  --autoplay    the scripted player plays headless from the scene (default 0, through the\n"
           "                menus) to the end of the last level, one line per level\n"
           "  --levels      with --autoplay: stop after K levels\n"
           "  --record      with --autoplay: write the player's actions as an input file (NAME.jsonl), and\n"
           "                beside it NAME.expect.json: the frames, the levels and, with --trace FILE, the\n"
           "                trace's digest\n";
}

namespace {

// The whole string must be a number within lo..hi: for "12x" stoll stops after 2 of 3 characters,
// so it is refused. Empty, non-numeric and overflowing text makes stoll throw, which also ends as
// false. `out` is written only on success.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used != s.size() || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// The result holds options, an error or the help flag, never two of them. A repeated option
// overwrites its earlier value, except --watch, which adds to the list.
ParsedArgs parseArgs(int argc, char** argv) {
    ParsedArgs r;
    RunOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures `i` by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like, which lets "-" through for --trace.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            r.help = true;
            return r;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return r;
            // The upper bound fits an int, so the cast below loses nothing.
            if (!parseInt(v, 0, 100000000, n)) {
                r.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!value(v)) return r;
            try {
                std::size_t used = 0;
                o.dt = std::stof(v, &used);
                // Written as !(dt > 0) so that NaN, which stof accepts as "nan", is refused too.
                // The throw shares the error text with stof's own failures.
                if (used != v.size() || !(o.dt > 0.0f) || o.dt > 1.0f) throw 0;
            } catch (...) {
                r.error = "--dt needs a number of seconds above 0 and at most 1, not '" + v + "'";
                return r;
            }
        } else if (a == "--size") {
            if (!value(v)) return r;
            // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2", which parseInt refuses.
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 16, 16384, w) ||
                !parseInt(v.substr(x + 1), 16, 16384, h)) {
                r.error = "--size needs WIDTHxHEIGHT in pixels, like 1280x720, not '" + v + "'";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--input") {
            if (!value(o.input)) return r;
        } else if (a == "--trace") {
            if (!value(o.trace)) return r;
        } else if (a == "--store") {
            if (!value(o.store)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--content") {
            if (!value(o.content)) return r;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return r;
            // The bound is the largest 32-bit unsigned value.
            if (!parseInt(v, 0, 4294967295LL, n)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--levels") {
            long long n = 0;
            if (!value(v)) return r;
            if (!parseInt(v, 1, 1000, n)) {
                r.error = "--levels needs a whole number of 1 or more, not '" + v + "'";
                return r;
            }
            o.levels = static_cast<int>(n);
        } else if (a == "--watch") {
            if (!value(v)) return r;
            std::stringstream ss(v);
            std::string p;
            // Empty pieces are dropped, so "A,,B" watches A and B.
            while (std::getline(ss, p, ','))
                if (!p.empty()) o.watch.push_back(p);
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // --levels accepts no less than 1, so a count above 0 means the option was given.
    if ((!o.record.empty() || o.levels > 0) && !o.autoplay) {
        r.error = "--record and --levels go with --autoplay";
        return r;
    }
    if (o.autoplay && (o.headless || !o.input.empty() || !o.screenshot.empty())) {
        r.error = "--autoplay plays by itself: no --headless, --input or --screenshot with it";
        return r;
    }
    r.options = o;
    return r;
}

// A variable that is set but empty counts as unset; with neither usable, the system's temporary
// folder is the base.
std::string userDataDir() {
    std::filesystem::path base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    const auto dir = base / "morphcity";
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error; the path is returned whether
    // or not the folder could be made.
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace mc::app
