// A crowded street: 300 civilians on their beats and 100 traffic cars on their loops, first with
// the crowd scene's guns switched off (a steady frame that allocates at all fails the benchmark),
// then with them firing at the robot (a zone turret, an aiming shooter and a gunner): the cost of
// a frame and the heap allocations per frame and per bullet. A shot allocates: the bullet copy,
// the flash sequence that the gun starts for its next shot, and the contacts its flight begins.
//
// The arena crowd: the proving ground "arena" with its enemies copied to 200 of the real kinds
// (walkers, burners, standing enemies, gunners, sentries, shooting bots and turrets, each with its
// bar, zone, path or gun), 300 civilians and 100 traffic cars, again with every gun behaviour
// switched off (nothing may allocate) and then firing.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Crowd
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "AllocationCount.h"
#include "GameScene.h"
#include "game/Game.h"
#include "game/actors/BotNormalShooting.h"
#include "game/actors/EnemyShoot.h"
#include "game/actors/EnemyShoot1.h"
#include "game/actors/NewShoot.h"
#include "game/actors/NewShoot1.h"
#include "game/actors/PlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/world/World.h"

namespace {

using namespace mc;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCivilians = 300;
constexpr int kTraffic = 100;
constexpr int kWarmUpFrames = 240;
constexpr int kEnemies = 200;
constexpr int kArenaWarmUpFrames = 420;

/// Counts the objects the game copies from templates (the guns' bullets).
class CopyCounter : public ObjectObserver {
public:
    void copied(Object&, const Object&) override { ++copies; }
    void frameEnding() override {}
    void removing(Object&) override {}
    long long copies = 0;
};

// state.range(0): 1 with the guns firing, 0 with them switched off.
void BM_CrowdFrame(benchmark::State& state) {
    const bool guns = state.range(0) != 0;
    mc_bench::prepareGame();
    Engine engine(EngineSettings{});
    World& w = engine.world();
    if (!mc_bench::loadGameScene(state, w, "crowd")) return;
    Object* civilian = w.findPath("Crowd/Walkers/Civilian0");
    Object* walkers = w.findPath("Crowd/Walkers");
    Object* traffic = w.findPath("Crowd/Traffic");
    if (!civilian || !walkers || !traffic) {
        state.SkipWithError("the crowd scene has no civilian or traffic to copy");
        return;
    }
    // Rows of beats to the left of the street, and loops stacked beyond it.
    for (int i = static_cast<int>(walkers->children().size()); i < kCivilians; ++i) {
        Object& c = w.instantiate(*civilian, walkers);
        c.setLocalPosition(Vec3(-20.0f - 6.0f * static_cast<float>(i / 20), 0.0f, 1.5f * static_cast<float>(i % 20)));
    }
    for (int i = 1; i < kTraffic; ++i) {
        Object& t = w.instantiate(*traffic, traffic->parent());
        t.setPosition(traffic->position() + Vec3(0.0f, 0.0f, 12.0f * static_cast<float>(i)));
    }
    if (!guns)
        for (const char* gun : {"Crowd/Turret", "Crowd/Gunner", "Crowd/ShooterBot"})
            if (Object* o = w.findPath(gun)) o->setActive(false);
    for (int i = 0; i < kWarmUpFrames; ++i) w.frame(kFrame);

    CopyCounter counter;
    w.setObjectObserver(&counter);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        w.frame(kFrame);
        allocations += allocationCount() - before;
    }
    w.setObjectObserver(nullptr);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocations_per_bullet"] =
        counter.copies ? static_cast<double>(allocations) / static_cast<double>(counter.copies) : 0.0;
    state.counters["bullets_per_frame"] = static_cast<double>(counter.copies) / frames;
    state.counters["civilians"] = static_cast<double>(walkers->children().size());
    if (!guns && allocations > 0) {
        char message[160];
        std::snprintf(message, sizeof message, "steady frames allocate: %lld in %lld frames", allocations,
                      static_cast<long long>(state.iterations()));
        state.SkipWithError(message);
    }
}
BENCHMARK(BM_CrowdFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// Switches off every gun behaviour of the scene and cancels the repeating shots that a disabled
/// behaviour would go on taking (the gunners' zones start theirs as the robot stands in them): the
/// enemies keep their health, zones and paths.
void silenceGuns(World& w) {
    for (Object* o : w.allObjects()) {
        if (auto* g = o->get<game::EnemyShoot>()) g->setEnabled(false);
        if (auto* g = o->get<game::EnemyShoot1>()) {
            g->setEnabled(false);
            g->cancelRepeating("Fire");
        }
        if (auto* g = o->get<game::NewShoot>()) g->setEnabled(false);
        if (auto* g = o->get<game::NewShoot1>()) g->setEnabled(false);
        if (auto* g = o->get<game::BotNormalShooting>()) {
            g->setEnabled(false);
            g->cancelRepeating("Shoot");
        }
    }
}

// state.range(0): 1 with the guns firing, 0 with them switched off.
void BM_ArenaCrowdFrame(benchmark::State& state) {
    const bool guns = state.range(0) != 0;
    mc_bench::prepareGame();
    Engine engine(EngineSettings{});
    World& w = engine.world();
    if (!mc_bench::loadGameScene(state, w, "arena")) return;
    // One enemy of each kind that the arena places, copied in turn into rows beyond its own.
    std::vector<Object*> kinds;
    for (const char* kind : {"Walker", "Burner", "BasicEnemy", "Gunner", "Sentry", "ShooterBot", "Turret"})
        if (Object* o = w.findPath(kind)) kinds.push_back(o);
    Object* civilian = w.findPath("Arena/Walkers/Civilian0");
    Object* walkers = w.findPath("Arena/Walkers");
    Object* traffic = w.findPath("Arena/Traffic");
    if (kinds.size() != 7 || !civilian || !walkers || !traffic) {
        state.SkipWithError("the arena lacks an enemy kind, a civilian or its traffic");
        return;
    }
    for (int i = static_cast<int>(kinds.size()); i < kEnemies; ++i) {
        Object& e = w.instantiate(*kinds[static_cast<std::size_t>(i) % kinds.size()]);
        e.setPosition(Vec3(-38.0f + 4.0f * static_cast<float>(i % 20), 0.0f, 36.0f + 3.0f * static_cast<float>(i / 20)));
    }
    // Civilians on beats across the ground behind the robot and its road (their beats end before the
    // ground does), loops stacked beyond them.
    for (int i = static_cast<int>(walkers->children().size()); i < kCivilians; ++i) {
        Object& c = w.instantiate(*civilian, walkers);
        c.setPosition(Vec3(-42.0f + 5.5f * static_cast<float>(i / 20), 0.0f, -38.0f + 1.1f * static_cast<float>(i % 20)));
    }
    for (int i = 1; i < kTraffic; ++i) {
        Object& t = w.instantiate(*traffic, traffic->parent());
        t.setPosition(traffic->position() + Vec3(0.0f, 0.0f, -30.0f - 12.0f * static_cast<float>(i)));
    }
    // The robot takes the bullets but never falls, so that the guns go on firing at it.
    if (Object* robot = w.findPath("Level/Controls/RobotControls/RobotBody"))
        if (auto* health = robot->get<game::PlayerHealth>()) health->playerhealth = 0.0f;
    // The zones wake their enemies in the first frames and the guns go quiet after that; the
    // shots already on their way (a turret's takes a second to come, a bullet lives 3 s) are gone
    // before the count.
    for (int i = 0; i < kArenaWarmUpFrames; ++i) {
        if (!guns && i == 5) silenceGuns(w);
        w.frame(kFrame);
    }

    CopyCounter counter;
    w.setObjectObserver(&counter);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        w.frame(kFrame);
        allocations += allocationCount() - before;
    }
    w.setObjectObserver(nullptr);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocations_per_bullet"] =
        counter.copies ? static_cast<double>(allocations) / static_cast<double>(counter.copies) : 0.0;
    state.counters["bullets_per_frame"] = static_cast<double>(counter.copies) / frames;
    state.counters["civilians"] = static_cast<double>(walkers->children().size());
    state.counters["enemies"] = kEnemies;
    if (!guns && allocations > 0) {
        char message[160];
        std::snprintf(message, sizeof message, "steady frames allocate: %lld in %lld frames", allocations,
                      static_cast<long long>(state.iterations()));
        state.SkipWithError(message);
    }
}
BENCHMARK(BM_ArenaCrowdFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
