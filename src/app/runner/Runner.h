#pragma once
// Runs the game for a number of frames from an input file, writing the trace: the headless mode,
// and the frame loop the window and screenshots share.
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/runner/InputScript.h"
#include "app/runner/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LocalAds.h"
#include "platform/world/World.h"
#include "platform/store/Store.h"

namespace mc::app {

/// Traces the objects copied from templates while the game runs ("created", at the end of the
/// frame that made them, with the place they then have) and their removal ("destroyed").
class CopyTrace : public ObjectObserver {
public:
    explicit CopyTrace(Trace& trace) : trace_(trace) {}
    void copied(Object& copy, const Object& source) override;
    void frameEnding() override;
    void removing(Object& object) override;

private:
    struct Made {
        Ref<Object> copy;
        std::string source;  // the template's path when it was copied
    };
    Trace& trace_;
    std::vector<Made> made_;                    // copies not yet traced
    std::unordered_set<unsigned long long> live_;  // creation numbers of the traced copies
};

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

    /// The input being replayed; a run without an input file gets an empty one that the scripted
    /// player feeds line by line before each frame.
    InputScript& script();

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
    std::unique_ptr<CopyTrace> copies_;
    std::ofstream traceFile_;
    std::ostream* trace_ = nullptr;
};

/// The whole headless run: returns the process exit code.
int runHeadless(const RunOptions& options);

}  // namespace mc::app
