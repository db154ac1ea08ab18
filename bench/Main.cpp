// The benchmark binary's entry point: runs the benchmarks asked for, then prints the summary
// table (benchmark, figure, baseline, ratio) and writes it to summary.md beside the binary's
// build folder. Exits with 1 when a benchmark failed its own check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Benchmarks measured against another of the same run (the raw work they wrap).
const std::map<std::string, std::string> kBaselines = {
    {"BM_PhysicsCitySceneFixedStep", "BM_PhysicsCityBlockAsSceneStep"},
    {"BM_PhysicsMoverMoves/500", "BM_PhysicsMoverRawSweeps/500"},
    {"BM_RenderCityBlockAtNight", "BM_RenderCityBlock"},
    {"BM_RenderCityBlockGrayscale", "BM_RenderCityBlock"},
    {"BM_CallBehaviourUpdate", "BM_CallPlainVirtual"},
    {"BM_CallSequenceResume", "BM_CallPlainVirtual"},
};

/// The benchmark a row belongs to and what follows its name: how it is timed ("/manual_time")
/// and the aggregate of repetitions ("_median"), so that a median pairs with a median.
std::pair<std::string, std::string> splitName(const std::string& name) {
    std::string base = name, tail;
    for (const char* suffix : {"_mean", "_median", "_stddev", "_cv", "/manual_time", "/real_time"}) {
        const std::string s = suffix;
        if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0) {
            tail = s + tail;
            base.resize(base.size() - s.size());
        }
    }
    return {base, tail};
}

struct Row {
    std::string name;
    double time = 0.0;  // real time per iteration, in the run's unit
    std::string unit;
    double perCall = 0.0;  // nanoseconds a call, for benchmarks that time single calls (0: none)
    bool relative = false;  // a coefficient of variation: a fraction, not a time
    bool counted = false;  // an allocation benchmark: the figure is allocations a frame, or its error
    double allocations = 0.0;
    std::string error;
};

/// The console output as usual, and every run kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Row row;
            row.name = run.benchmark_name();
            row.time = run.GetAdjustedRealTime();
            row.unit = benchmark::GetTimeUnitString(run.time_unit);
            row.relative = run.run_type == Run::RT_Aggregate &&
                           run.aggregate_unit == benchmark::StatisticUnit::kPercentage;
            if (row.relative) row.time = run.real_accumulated_time;  // the fraction itself
            row.counted = row.name.rfind("BM_Allocations", 0) == 0;
            if (auto it = run.counters.find("allocations_per_frame"); it != run.counters.end())
                row.allocations = it->second.value;
            if (auto it = run.counters.find("ns_per_call"); it != run.counters.end())
                row.perCall = it->second.value;
            if (run.error_occurred) row.error = run.error_message;
            rows.push_back(row);
        }
    }
    std::vector<Row> rows;
};

std::string figure(double value, const std::string& unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3g %s", value, unit.c_str());
    return text;
}

std::string table(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "| benchmark | figure | baseline | ratio |\n|---|---|---|---|\n";
    for (const Row& r : rows) {
        if (r.counted) {
            // The target is no allocation at all in a steady frame.
            out << "| " << r.name << " | "
                << (r.error.empty() ? figure(r.allocations, "allocations a frame") : r.error) << " | 0 | "
                << (r.error.empty() ? "met" : "missed") << " |\n";
            continue;
        }
        if (!r.error.empty()) {
            out << "| " << r.name << " | error: " << r.error << " | | |\n";
            continue;
        }
        if (r.relative) {
            out << "| " << r.name << " | " << figure(100.0 * r.time, "%") << " | | |\n";
            continue;
        }
        std::string baseline, ratio;
        const auto [benchmarkName, tail] = splitName(r.name);
        const bool spread = tail.ends_with("_stddev");
        if (auto b = kBaselines.find(benchmarkName); b != kBaselines.end() && !spread) {
            const std::string baseName = b->second + tail;
            for (const Row& base : rows) {
                if (base.name != baseName || !base.error.empty() || base.time <= 0.0) continue;
                // Times in the same unit: both come from the same binary's registrations.
                char text[32];
                if (r.perCall > 0.0 && base.perCall > 0.0) {
                    // Calls counted differently in each: compare one call with one call.
                    baseline = baseName + " " + figure(base.perCall, "ns a call");
                    std::snprintf(text, sizeof text, "%.2fx", r.perCall / base.perCall);
                } else {
                    baseline = baseName + " " + figure(base.time, base.unit);
                    std::snprintf(text, sizeof text, "%.2fx", r.time / base.time);
                }
                ratio = text;
            }
        }
        const std::string shown = r.perCall > 0.0 ? figure(r.perCall, "ns a call") : figure(r.time, r.unit);
        out << "| " << r.name << " | " << shown << " | " << baseline << " | " << ratio
            << " |\n";
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string summary = table(reporter.rows);
    std::cout << "\n" << summary;
    std::ofstream(MC_BENCH_SUMMARY) << summary;
    for (const Row& r : reporter.rows)
        if (!r.error.empty()) return 1;
    return 0;
}
