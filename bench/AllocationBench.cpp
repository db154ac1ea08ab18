// Heap allocations in a steady frame: scene 2, the locomotion replay, a scene of 1,000 moving
// bodies with behaviours and the stress scene at half, one and two times its counts (the whole
// frame and its render list, after the warm-up in which its bullets' pools fill). The global `operator new` of this binary counts every allocation, and
// the C++ runtime's allocation of thrown exceptions too; a benchmark whose steady frames allocate
// at all fails with the count.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Allocations
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "AllocationCount.h"
#include "GameScene.h"
#include "StressScene.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderList.h"

namespace {

std::atomic<long long> gAllocations{0};
// With MC_ALLOCATION_BACKTRACES set, each allocation of a measured frame (here, or from the first
// `allocationCount` a benchmark reads) writes its call stack to stderr (addresses for addr2line),
// to find what a steady frame still allocates. Run one benchmark at a time.
bool gBacktraces = false;
bool gInBacktrace = false;

void writeBacktrace() {
    if (!gBacktraces || gInBacktrace) return;
    gInBacktrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    static const char kEnd[] = "--\n";
    (void)!write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
    gInBacktrace = false;
}

void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    writeBacktrace();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    writeBacktrace();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long allocationCount() {
    // A benchmark reads the count around its measured frames only, so from its first reading on
    // every allocation belongs to them (or to the little work between them).
    if (!gBacktraces && std::getenv("MC_ALLOCATION_BACKTRACES")) gBacktraces = true;
    return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
// Exceptions are allocated by the runtime with its own allocator, past `operator new`.
extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
    using Allocate = void* (*)(std::size_t);
    static const auto next = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return next(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace mc;

constexpr float kFrame = 1.0f / 60.0f;

/// Runs `frame` once per iteration and fails the benchmark when any steady frame allocated.
template <class Frame>
void countAllocations(benchmark::State& state, Frame&& frame) {
    long long total = 0;
    long long worst = 0;
    const bool backtraces = std::getenv("MC_ALLOCATION_BACKTRACES") != nullptr;
    for (auto _ : state) {
        const long long before = gAllocations.load(std::memory_order_relaxed);
        gBacktraces = backtraces;
        frame();
        gBacktraces = false;
        const long long n = gAllocations.load(std::memory_order_relaxed) - before;
        total += n;
        worst = std::max(worst, n);
    }
    const double perFrame = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["worst_frame"] = static_cast<double>(worst);
    if (total > 0) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "steady frames allocate: %.2f a frame, %lld in the worst frame", perFrame, worst);
        state.SkipWithError(message);
    }
}

std::string benchStore(const char* tag) {
    return (std::filesystem::temp_directory_path() / (std::string("morphcity-bench-") + tag + "-store.json"))
        .string();
}

std::unique_ptr<app::Runner> runner(app::RunOptions o, benchmark::State& state) {
    std::string error;
    auto r = app::Runner::create(o, error);
    if (!r) state.SkipWithError(error.c_str());
    return r;
}

constexpr int kWarmUpFrames = 120;

void BM_AllocationsSceneTwoFrame(benchmark::State& state) {
    app::RunOptions o;
    o.headless = true;
    o.scene = "2";
    o.store = benchStore("scene2");
    auto r = runner(o, state);
    if (!r) return;
    long long f = 1;
    for (; f <= kWarmUpFrames; ++f) r->step(f, kFrame);
    countAllocations(state, [&] { r->step(f++, kFrame); });
}
BENCHMARK(BM_AllocationsSceneTwoFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

constexpr int kReplayFrames = 600;

void BM_AllocationsLocomotionReplayFrame(benchmark::State& state) {
    app::RunOptions o;
    o.headless = true;
    o.scene = "locomotion";
    o.frames = kReplayFrames;
    o.input = (std::filesystem::path(MC_DEFAULT_CONTENT_DIR) / "replays" / "locomotion.jsonl").string();
    o.store = benchStore("locomotion");
    auto r = runner(o, state);
    if (!r) return;
    long long f = 1;
    for (; f <= kWarmUpFrames; ++f) r->step(f, kFrame);
    countAllocations(state, [&] { r->step(f++, kFrame); });
}
BENCHMARK(BM_AllocationsLocomotionReplayFrame)
    ->Iterations(kReplayFrames - kWarmUpFrames)
    ->Unit(benchmark::kMicrosecond);

/// Pushes its body round a circle and keeps it near the ground.
class Pusher : public Behaviour {
  public:
    static void describe(ClassBuilder<Pusher>&) {}
    float phase = 0.0f;
    void onFixedUpdate() override {
        phase += Clock::kFixedStep;
        part<RigidBody>(object()).addForce(Vec3(std::cos(phase), 0.0f, std::sin(phase)) * 5.0f);
    }
    void onUpdate() override {
        if (object().position().y < -5.0f) object().setPosition(Vec3(0.0f, 2.0f, 0.0f));
    }
};

void BM_AllocationsThousandMovingBodiesFrame(benchmark::State& state) {
    registerEngineComponents();
    TypeRegistry::global().add<Pusher>("BenchPusher");
    Engine engine(EngineSettings{});
    World& w = engine.world();
    Object& ground = w.createObject("Ground");
    ground.setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.setLocalScale(Vec3(400.0f, 1.0f, 400.0f));
    ground.add<BoxCollider>();
    for (int i = 0; i < 1000; ++i) {
        Object& body = w.createObject("Body");
        body.setPosition(
            Vec3(static_cast<float>(i % 40) * 3.0f - 60.0f, 0.5f, static_cast<float>(i / 40) * 3.0f - 40.0f));
        if (i % 2)
            body.add<SphereCollider>().radius = 0.4f;
        else
            body.add<BoxCollider>().size = Vec3(0.7f);
        body.add<RigidBody>();
        body.add<Pusher>().phase = static_cast<float>(i);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) w.frame(kFrame);
    countAllocations(state, [&] { w.frame(kFrame); });
}
BENCHMARK(BM_AllocationsThousandMovingBodiesFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Six seconds, as in the stress benchmark: the bullets in flight have reached their steady count
// and every pool its size.
constexpr int kStressWarmUpFrames = 360;

void BM_AllocationsStressFrame(benchmark::State& state) {
    mc_bench::prepareGame();
    Engine engine(EngineSettings{});
    World& w = engine.world();
    if (!mc_bench::loadGameScene(state, w, "stress")) return;
    mc_bench::scaleStress(w, static_cast<int>(state.range(0)));
    RenderListBuilder builder(w.models());
    RenderList list;
    mc_bench::playFrames(w, builder, list, kStressWarmUpFrames, kFrame);
    countAllocations(state, [&] {
        w.frame(kFrame);
        builder.build(w, list);
    });
}
BENCHMARK(BM_AllocationsStressFrame)->Arg(50)->Arg(100)->Arg(200)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
