// Removing many objects at the end of a frame: a scene of 200,000 objects going with its world, and
// every other one of 200,000 siblings destroyed in one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kObjects = 200000;

// Overrides no callback, so each object carries a component that adds no work of its own.
class Idler : public mc::Behaviour {
public:
    static void describe(mc::ClassBuilder<Idler>&) {}
};

void BM_RemovalOfASceneOf200000Objects(benchmark::State& state) {
    mc::registerEngineComponents();
    mc::TypeRegistry::global().add<Idler>("BenchIdler");
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<mc::Engine>(mc::EngineSettings{});
        mc::World& world = engine->world();
        // 2,000 blocks of one parent and 99 parts make 200,000 objects; a kObjects that is no
        // multiple of 100 would lose the remainder.
        for (int i = 0; i < kObjects / 100; ++i) {
            mc::Object& parent = world.createObject("Block");
            for (int j = 0; j < 99; ++j) world.createObject("Part", &parent).add<Idler>();
        }
        // An untimed frame first, so that first-frame work stays out of the figure.
        world.frame(1.0f / 60.0f);
        state.ResumeTiming();
        // Destroys the engine, so `world` must not be used after this.
        engine.reset();
    }
}
BENCHMARK(BM_RemovalOfASceneOf200000Objects)->Unit(benchmark::kMillisecond);

void BM_RemovalOfEveryOtherOf200000Siblings(benchmark::State& state) {
    mc::registerEngineComponents();
    mc::TypeRegistry::global().add<Idler>("BenchIdler");
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<mc::Engine>(mc::EngineSettings{});
        mc::World& world = engine->world();
        mc::Object& container = world.createObject("BulletsPrefabs");
        std::vector<mc::Object*> children;
        for (int i = 0; i < kObjects; ++i) children.push_back(&world.createObject("Shell", &container));
        for (auto* o : children) o->add<Idler>();
        world.frame(1.0f / 60.0f);
        // Indices 0, 2, up to 199,998: 100,000 go and 100,000 stay between them. These calls are
        // untimed; the figure is the frame that follows.
        for (int i = 0; i < kObjects; i += 2) world.destroy(*children[i]);
        state.ResumeTiming();
        world.frame(1.0f / 60.0f);
        // Tearing down the survivors is not counted; timing resumes afterwards because the next
        // iteration pauses a running timer.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemovalOfEveryOtherOf200000Siblings)->Unit(benchmark::kMillisecond);

}  // namespace
