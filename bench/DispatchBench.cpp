// What one call of the engine costs next to a plain virtual call in this binary: a behaviour's
// frame update, and the resume of a timed sequence. Each engine figure is the time of a frame of
// a world with the calls less the time of a frame of the same world without them (both frames run
// in every iteration, so the rest of the frame cancels out); the yardstick makes as many plain
// calls in each iteration. `ns_per_call` gives the cost of one call. The clock
// stands still (scale 0), so that no fixed step runs.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Call
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"
#include "PlainCall.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBehaviours = 1000;
constexpr int kSequences = 500;

/// Counts its frame and after-frame updates.
class UpdateCounter : public mc::Behaviour {
public:
    static void describe(mc::ClassBuilder<UpdateCounter>&) {}
    void onUpdate() override { ++count; }
    void onLateUpdate() override { ++count; }
    int count = 0;
};

/// Runs a sequence that counts every frame, or stays idle.
class FrameTicker : public mc::Behaviour {
public:
    static void describe(mc::ClassBuilder<FrameTicker>& c) { c.sequence("Tick", &FrameTicker::Tick); }
    mc::Task Tick() {
        for (;;) {
            co_await mc::NextFrame{};
            ++count;
        }
    }
    int count = 0;
};

/// An engine whose clock stands still.
struct Rig {
    std::unique_ptr<mc::Engine> engine;
    mc::World* world = nullptr;

    Rig() {
        mc::registerEngineComponents();
        mc::TypeRegistry::global().add<UpdateCounter>("BenchUpdateCounter");
        mc::TypeRegistry::global().add<FrameTicker>("BenchFrameTicker");
        engine = std::make_unique<mc::Engine>(mc::EngineSettings{});
        world = &engine->world();
        world->clock().setTimeScale(0.0f);
    }
    void frame() { world->frame(1.0f / 60.0f); }
};

/// Seconds of the frame of `with` beyond the frame of `without`.
double extraTime(Rig& with, Rig& without) {
    const auto a = Clock::now();
    with.frame();
    const auto b = Clock::now();
    without.frame();
    const auto c = Clock::now();
    return std::chrono::duration<double>((b - a) - (c - b)).count();
}

/// Times each iteration by `timed` (seconds for `calls` calls) and reports one call's cost.
template <class F>
void timeCalls(benchmark::State& state, int calls, F timed) {
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = timed();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (state.iterations() > 0)
        state.counters["ns_per_call"] = 1e9 * total / static_cast<double>(state.iterations()) / calls;
}

void warm(Rig& a, Rig& b) {
    for (int i = 0; i < 10; ++i) {
        a.frame();
        b.frame();
    }
}

// Frame and after-frame updates of 1,000 behaviours: 2,000 calls a frame.
void BM_CallBehaviourUpdate(benchmark::State& state) {
    Rig with, without;
    for (int i = 0; i < kBehaviours; ++i) with.world->createObject("Counter").add<UpdateCounter>();
    warm(with, without);
    timeCalls(state, 2 * kBehaviours, [&] { return extraTime(with, without); });
}
BENCHMARK(BM_CallBehaviourUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 500 sequences that wait for the next frame; both worlds carry the same 500 behaviours.
void BM_CallSequenceResume(benchmark::State& state) {
    Rig with, without;
    for (int i = 0; i < kSequences; ++i) {
        with.world->createObject("Ticker").add<FrameTicker>().startSequence("Tick");
        without.world->createObject("Ticker").add<FrameTicker>();
    }
    warm(with, without);
    timeCalls(state, kSequences, [&] { return extraTime(with, without); });
}
BENCHMARK(BM_CallSequenceResume)->UseManualTime()->Unit(benchmark::kMicrosecond);

// As many calls as the behaviour update makes in a frame (2,000), in plain loops.
void BM_CallPlainVirtual(benchmark::State& state) {
    std::vector<std::unique_ptr<mc_bench::PlainBase>> items;
    for (int i = 0; i < kBehaviours; ++i) items.push_back(mc_bench::makePlainCounter());
    std::vector<mc_bench::PlainBase*> list;
    for (auto& p : items) list.push_back(p.get());
    timeCalls(state, 2 * kBehaviours, [&] {
        benchmark::DoNotOptimize(list.data());
        const auto a = Clock::now();
        for (int pass = 0; pass < 2; ++pass)
            for (mc_bench::PlainBase* p : list) p->update();
        const auto b = Clock::now();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(b - a).count();
    });
}
BENCHMARK(BM_CallPlainVirtual)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
