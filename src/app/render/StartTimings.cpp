#include "app/render/StartTimings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace mc::app {
namespace {

std::thread::id mainThread;

// The process's start on the steady clock. Linux tells it in clock ticks since boot (a hundredth
// of a second here), so the start may read up to a tick early and every figure that much late;
// elsewhere the start is the first call, near the top of main.
StartTimings::Clock::time_point processStart() {
    const auto now = StartTimings::Clock::now();
#if defined(__linux__)
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name, field 2, is in parentheses and may hold spaces: count from after it.
    const auto close = stat.rfind(')');
    timespec boot{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {
            if (i != 22) continue;
            const double startedSec = std::stod(field) / static_cast<double>(ticks);
            const double bootSec =
                static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
            const double ago = std::max(0.0, bootSec - startedSec);
            return now - std::chrono::duration_cast<StartTimings::Clock::duration>(
                             std::chrono::duration<double>(ago));
        }
    }
#endif
    return now;
}

}  // namespace

StartTimings& StartTimings::instance() {
    static StartTimings timings;
    return timings;
}

StartTimings::StartTimings() = default;

void StartTimings::enable() {
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    if (enabled_) return;
    start_ = processStart();
    mainEntered_ = std::chrono::duration<double, std::milli>(now - start_).count();
    mainThread = std::this_thread::get_id();
    enabled_ = true;
}

double StartTimings::msSinceStart(Clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(t - start_).count();
}

void StartTimings::mark(const char* phase, Clock::time_point begin) {
    const auto end = Clock::now();
    std::lock_guard lock(mutex_);
    if (!enabled_ || printed_) return;
    phases_.push_back(
        {phase, msSinceStart(begin), msSinceStart(end), std::this_thread::get_id() == mainThread});
}

void StartTimings::firstFrame() {
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    if (!enabled_ || firstFrame_ >= 0.0) return;
    firstFrame_ = msSinceStart(now);
}

void StartTimings::print(std::FILE* out) {
    std::lock_guard lock(mutex_);
    if (!enabled_ || printed_) return;
    printed_ = true;
    std::stable_sort(phases_.begin(), phases_.end(),
                     [](const Phase& a, const Phase& b) { return a.from < b.from; });
    std::fprintf(out, "timings: %8.1f ms  main entered\n", mainEntered_);
    for (const Phase& p : phases_) {
        std::fprintf(out, "timings: %8.1f ms  %-40s %7.1f ms from %7.1f%s\n", p.to, p.name.c_str(),
                     p.to - p.from, p.from, p.mainThread ? "" : "  (helper thread)");
    }
    if (firstFrame_ >= 0.0) std::fprintf(out, "timings: %8.1f ms  first frame\n", firstFrame_);
    std::fflush(out);
}

}  // namespace mc::app
