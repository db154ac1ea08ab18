// One frame of the engine with many behaviours: an every-frame update on 1,000 of them, and 500
// timed sequences waiting on the game clock.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"

namespace {

// Times whole world frames in which 1,000 objects each turn themselves, while those with an even
// index also run an endless timed sequence.
class Spinner : public mc::Behaviour {
public:
    // The benchmark starts the sequence by this string, so the two must match.
    static void describe(mc::ClassBuilder<Spinner>& c) { c.sequence("Tick", &Spinner::Tick); }
    void onUpdate() override { object().rotate(mc::Vec3(0.0f, 30.0f * clock().deltaTime(), 0.0f)); }
    mc::Task Tick() {
        for (;;) {
            // At 1/60 s a frame this wait spans about three frames, and as the sequences start
            // together, their resumes bunch in the same frames.
            co_await mc::Wait{0.05f};
            ++ticks;
        }
    }
    int ticks = 0;
};

void BM_FrameOf1000BehavioursAnd500Sequences(benchmark::State& state) {
    mc::registerEngineComponents();
    mc::TypeRegistry::global().add<Spinner>("BenchSpinner");
    mc::Engine engine(mc::EngineSettings{});
    mc::World& world = engine.world();
    for (int i = 0; i < 1000; ++i) {
        mc::Object& o = world.createObject("Spinner" + std::to_string(i));
        auto& s = o.add<Spinner>();
        if (i % 2 == 0) s.startSequence("Tick");
    }
    // Runs before the timed loop, which keeps first-frame work out of the figure.
    world.frame(1.0f / 60.0f);
    for (auto _ : state) world.frame(1.0f / 60.0f);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf1000BehavioursAnd500Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
