// 1,000 of the robot's shells in flight: the cost of a frame and the heap allocations it makes.
// Each shell is a copy of a shell template (a trigger sphere on a weightless rigid body with its
// blast and timed removal), flying apart from the others with nothing in its way.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "game/Game.h"
#include "game/weapons/Destroyy.h"
#include "game/weapons/ShellExplosion.h"
#include "platform/engine/Engine.h"
#include "platform/world/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr int kShellLayer = 10;

// state.range(0) shells: 0 gives the frame of the same world without them.
void BM_FrameWithShellsInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    mc::game::registerGameComponents();
    mc::Engine engine(mc::EngineSettings{});
    mc::World& world = engine.world();
    mc::Object& container = world.createObject("BulletsPrefabs");
    mc::Object& templates = world.createObject("Templates");
    templates.setActive(false);
    mc::Object& shell = world.createObject("Shell", &templates);
    shell.setTag("Fire");
    shell.setLayer(kShellLayer);
    shell.add<mc::RigidBody>().useGravity = false;
    auto& sphere = shell.add<mc::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.11f;
    sphere.mask = ~(1 << kShellLayer);
    shell.add<mc::game::ShellExplosion>();
    shell.add<mc::game::Destroyy>().timer = 1e6f;
    for (int i = 0; i < count; ++i) {
        // A block of 10 x 10 x 10 muzzles a metre apart, all firing along +Z.
        const mc::Vec3 at(static_cast<float>(i % 10), static_cast<float>((i / 10) % 10), static_cast<float>(i / 100));
        mc::Object& s = world.instantiate(shell, at, mc::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        s.get<mc::RigidBody>()->setVelocity(mc::Vec3(0.0f, 0.0f, 15.0f));
        s.setParent(&container);
    }
    for (int i = 0; i < 10; ++i) world.frame(1.0f / 60.0f);  // warmed up

    const long long before = allocationCount();
    for (auto _ : state) world.frame(1.0f / 60.0f);
    const long long allocations = allocationCount() - before;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["shells"] = static_cast<double>(container.children().size());
}
BENCHMARK(BM_FrameWithShellsInFlight)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
