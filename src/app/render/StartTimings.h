#pragma once
// How long each phase of the start-up takes, from the start of the process to the first frame on
// screen (or read back, offscreen), for `--timings`. Phases run on more than one thread at once.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace mc::app {

/// The start-up phases of this process. One per process (`instance`); thread-safe.
class StartTimings {
  public:
    using Clock = std::chrono::steady_clock;

    /// The process's own record.
    static StartTimings& instance();

    /// Records from now on; until then `mark` and `print` do nothing.
    void enable();
    /// True once enabled.
    bool enabled() const { return enabled_; }

    /// Records that `phase` ran from `begin` until now on the calling thread.
    void mark(const char* phase, Clock::time_point begin);
    /// Records that the first frame is on screen (or read back) now; the first call counts.
    void firstFrame();

    /// Writes a line per phase to `out`, in milliseconds from the start of the process, then the
    /// first frame's time; once.
    void print(std::FILE* out);

    /// Milliseconds between the start of the process and `t`.
    double msSinceStart(Clock::time_point t) const;

  private:
    struct Phase {
        std::string name;
        double from = 0.0, to = 0.0;  // ms since the start of the process
        bool mainThread = true;
    };
    StartTimings();

    mutable std::mutex mutex_;
    bool enabled_ = false;
    bool printed_ = false;
    Clock::time_point start_;   // the process's start, as near as the system tells
    double mainEntered_ = 0.0;  // ms from the start to `enable`, near the top of main
    double firstFrame_ = -1.0;
    std::vector<Phase> phases_;
};

/// Times the enclosing scope as one phase (nothing when timings are off).
class StartPhase {
  public:
    /// Starts `phase` (a literal: kept by pointer).
    explicit StartPhase(const char* phase) : phase_(phase), begin_(StartTimings::Clock::now()) {}
    ~StartPhase() { StartTimings::instance().mark(phase_, begin_); }
    StartPhase(const StartPhase&) = delete;
    StartPhase& operator=(const StartPhase&) = delete;

  private:
    const char* phase_;
    StartTimings::Clock::time_point begin_;
};

}  // namespace mc::app
