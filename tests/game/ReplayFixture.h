#pragma once
// Whole headless runs for the replay tests: the options of a run with its trace and store in a
// folder of the test's own, the run through the runner in this process with what it wrote on
// stderr, the trace read back line by line, and the check that two runs traced the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "game/Game.h"
#include "game/GameFixture.h"

namespace mc::test {

/// The whole text of `file`; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The JSON lines of `text` (a trace or an input file), blank lines skipped.
inline std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

/// The JSON lines of `file`, blank lines skipped.
inline std::vector<nlohmann::json> readJsonLines(const std::filesystem::path& file) {
    return jsonLines(readFile(file));
}

/// Writes `lines` to `file`, one JSON line each.
inline void writeJsonLines(const std::filesystem::path& file, const std::vector<nlohmann::json>& lines) {
    std::ofstream out(file);
    for (const auto& l : lines) out << l.dump() << '\n';
}

/// The recorded input file `name` of the game's content/replays.
inline std::string contentReplay(const std::string& name) {
    return (std::filesystem::path(gameContentDir()) / "replays" / name).string();
}

/// Passes when two traces are the same to the byte; otherwise says at which line they part.
inline ::testing::AssertionResult sameTrace(const std::string& first, const std::string& second) {
    if (first == second) return ::testing::AssertionSuccess();
    const auto parted = std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first;
    const std::size_t at = static_cast<std::size_t>(parted - first.begin());
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(first.begin(), parted, '\n'));
    const std::size_t from = at == 0 ? std::string::npos : first.rfind('\n', at - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    auto lineOf = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return ::testing::AssertionFailure() << "the traces part at line " << line << " (" << first.size() << " and "
                                         << second.size() << " bytes):\n  first:  " << lineOf(first)
                                         << "\n  second: " << lineOf(second);
}

/// What a headless run in this process gave.
struct ReplayRun {
    int exitCode = -1;  ///< the process exit code the run would end with
    std::string err;    ///< what it wrote on stderr
    std::string trace;  ///< the trace file's text (empty for a trace on standard output)

    /// The trace, line by line.
    std::vector<nlohmann::json> lines() const { return jsonLines(trace); }
};

/// Passes when the run exited with 0 and wrote nothing on stderr.
inline ::testing::AssertionResult ranCleanly(const ReplayRun& run) {
    if (run.exitCode == 0 && run.err.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exit code " << run.exitCode << ", stderr: \"" << run.err << "\"";
}

/// Runs `options` through the runner in this process, as `morphcity --headless` would.
inline ReplayRun runReplay(const app::RunOptions& options) {
    ReplayRun r;
    ::testing::internal::CaptureStderr();
    r.exitCode = app::runHeadless(options);
    r.err = ::testing::internal::GetCapturedStderr();
    if (!options.trace.empty() && options.trace != "-") r.trace = readFile(options.trace);
    return r;
}

/// A test of whole headless runs: the shared values at their start values around it, and a
/// folder for the runs' files.
class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override { game::resetSharedStatics(); }
    void TearDown() override { game::resetSharedStatics(); }

    /// A headless run of `scene` for `frames` with no input; its trace and store are files of
    /// the test's folder named after `tag`, so that runs with other tags keep theirs apart.
    app::RunOptions replayOptions(const std::string& scene, int frames, const std::string& tag = "run") const {
        app::RunOptions o;
        o.headless = true;
        o.scene = scene;
        o.frames = frames;
        o.trace = (dir / (tag + "-trace.jsonl")).string();
        o.store = (dir / (tag + "-store.json")).string();
        return o;
    }

    TempDir dir;
};

}  // namespace mc::test
