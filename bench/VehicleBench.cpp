// One frame of 100 driven cars on a street grid, each a dynamic body on four raycast wheels with
// its wheel objects posed, its skid marks laid where it slides and a driver that weaves (throttle
// and steering change every frame, so cars turn, slide and brake): the cost per frame of making
// traffic real vehicles. The frame's heap allocations are counted as `allocs`.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Vehicles
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCount.h"
#include "platform/core/Behaviour.h"
#include "platform/draw/SkidMarks.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"
#include "platform/world/World.h"

namespace {

using namespace mc;

constexpr float kStep = 0.02f;
constexpr int kCars = 100;

/// Weaves its car: full throttle with a steering that swings left and right, and now and then a
/// hard brake.
class WeavingDriver : public Behaviour {
public:
    static void describe(ClassBuilder<WeavingDriver>&) {}
    float phase = 0.0f;

    void onFixedUpdate() override {
        phase += kStep;
        const float throttle = std::fmod(phase, 6.0f) < 5.0f ? 1.0f : -1.0f;
        need(object().get<VehicleController>()).setDriveInput(throttle, std::sin(phase * 0.8f));
    }
};

struct Traffic {
    std::unique_ptr<Engine> engine;
    World* world = nullptr;

    Traffic() {
        registerEngineComponents();
        TypeRegistry::global().add<WeavingDriver>("WeavingDriver");
        engine = std::make_unique<Engine>(EngineSettings{});
        world = &engine->world();
        World& w = *world;
        Object& ground = w.createObject("Ground");
        ground.setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.setLocalScale(Vec3(2000.0f, 1.0f, 2000.0f));
        ground.add<BoxCollider>();
        for (int i = 0; i < kCars; ++i) {
            // Ten rows of ten, 40 units apart: each has room to weave without meeting the others.
            Object& car = w.createObject("Car");
            car.setPosition(Vec3(static_cast<float>(i % 10) * 40.0f - 180.0f, 0.4f, static_cast<float>(i / 10) * 40.0f - 180.0f));
            BoxCollider& box = car.add<BoxCollider>();
            box.size = Vec3(1.8f, 0.9f, 4.1f);
            box.center = Vec3(0.0f, 0.75f, 0.0f);
            car.add<RigidBody>().mass = 1200.0f;
            VehicleController& v = car.add<VehicleController>();
            v.wheelHubs = {Vec3(-0.85f, 0.36f, 1.35f), Vec3(0.85f, 0.36f, 1.35f), Vec3(-0.85f, 0.36f, -1.35f),
                           Vec3(0.85f, 0.36f, -1.35f)};
            for (int k = 0; k < 4; ++k) {
                Object& wheel = w.createObject("Wheel");
                wheel.setParent(&car);
                v.wheels.emplace_back(&wheel);
            }
            car.add<WeavingDriver>().phase = static_cast<float>(i) * 0.37f;
            Object& marks = w.createObject("SkidMarks");
            marks.add<SkidMarks>().vehicle = &v;
        }
        for (int i = 0; i < 100; ++i) w.frame(kStep);  // under way, the skid mark rings filling
    }
};

void BM_VehiclesHundredDrivenCarsFrame(benchmark::State& state) {
    auto traffic = std::make_unique<Traffic>();
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        traffic->world->frame(kStep);  // one fixed step and one frame
        allocations += allocationCount() - before;
        ++frames;
    }
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_VehiclesHundredDrivenCarsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
