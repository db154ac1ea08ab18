#pragma once
// Runs the game for a number of frames from an input file, writing the trace: the headless mode,
// and the frame loop the window and screenshots share.
#include <fstream>
#include <memory>
#include <optional>

#include "app/runner/InputScript.h"
#include "app/runner/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LocalAds.h"
#include "platform/world/World.h"
#include "platform/store/Store.h"

namespace mc::app {

/// One run of the game: the world, its store, the input file and the trace.
class Runner {
public:
    /// Sets up a run; `error` explains a failure (bad input file, unknown scene).
    static std::unique_ptr<Runner> create(const RunOptions& options, std::string& error,
                                          AppHost* host = nullptr);
    ~Runner();

    /// Runs frame number `frame` (1 for the first) of `dt` seconds, feeding the input file first.
    void step(long long frame, float dt);
    /// Runs every frame the options ask for, stopping early when the game quits. Returns the exit code.
    int runAll();
    /// Writes the final trace line.
    void finish();

    World& world() { return engine_->world(); }
    Engine& engine() { return *engine_; }
    Store& store() { return *store_; }
    const RunOptions& options() const { return options_; }

private:
    Runner() = default;
    RunOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<LocalAnalytics> analytics_;  // before the engine, which uses it
    std::unique_ptr<Engine> engine_;
    std::optional<InputScript> input_;
    std::ofstream traceFile_;
    std::ostream* trace_ = nullptr;
};

/// The whole headless run: returns the process exit code.
int runHeadless(const RunOptions& options);

}  // namespace mc::app
