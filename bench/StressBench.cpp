// The stress scene: the city block with 200 enemies of every kind firing at the robot, about a
// thousand bullets in flight, 300 civilians and 100 cars, one whole frame at a time (behaviours,
// physics and contacts, animation, timed sequences, and the render list the renderer would draw;
// not the GPU). Each frame is timed on its own, so that the median and the 99th percentile come
// with their share of the 16.7 ms frame, and the heap allocations of the measured frames.
// The argument is the share of the scene's enemies, civilians and cars, in per cent: 50 removes
// every second one, 200 adds a second city beside the first with a copy of each in it, so that
// the growth of the cost shows.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Stress
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "AllocationCount.h"
#include "GameScene.h"
#include "StressScene.h"
#include "platform/draw/RenderListBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderList.h"
#include "platform/scene/SceneManager.h"
#include "platform/world/World.h"

namespace {

using namespace mc;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameMs = 1000.0 / 60.0;
// Six seconds: the shooting bots' first shots come after 2 s and a bullet lives 3 s, so the
// count of bullets in flight has settled.
constexpr int kWarmUpFrames = 360;
constexpr int kFrames = 600;

std::size_t count(World& w, const char* path) {
    const Object* o = w.findPath(path);
    return o ? o->children().size() : 0;
}

void BM_StressFrame(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    mc_bench::prepareGame();
    Engine engine(EngineSettings{});
    World& w = engine.world();
    if (!mc_bench::loadGameScene(state, w, "stress")) return;
    if (!w.findPath("Stress/Enemies") || !w.findPath("EnemyBullet")) {
        state.SkipWithError("the stress scene lacks its enemies or the bullets' container");
        return;
    }
    mc_bench::scaleStress(w, percent);
    RenderListBuilder builder(w.models());
    RenderList list;
    mc_bench::playFrames(w, builder, list, kWarmUpFrames, kFrame);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(kFrames));
    std::size_t bullets = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        const auto start = std::chrono::steady_clock::now();
        w.frame(kFrame);
        builder.build(w, list);
        const auto end = std::chrono::steady_clock::now();
        allocations += allocationCount() - before;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets += count(w, "EnemyBullet") + count(w, "Level/BulletsPrefabs");
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    const auto frames = static_cast<double>(state.iterations());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["median_of_frame"] = median / kFrameMs;
    state.counters["p99_of_frame"] = p99 / kFrameMs;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bullets_in_flight"] = static_cast<double>(bullets) / frames;
    state.counters["enemies"] = static_cast<double>(count(w, "Stress/Enemies"));
    state.counters["cars"] = static_cast<double>(count(w, "Stress/Traffic"));
    std::size_t civilians = 0;
    if (Object* c = w.findPath("Stress/Civilians"))
        for (Object* g : c->children()) civilians += g->children().size();
    state.counters["civilians"] = static_cast<double>(civilians);
}
BENCHMARK(BM_StressFrame)->Arg(50)->Arg(100)->Arg(200)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
