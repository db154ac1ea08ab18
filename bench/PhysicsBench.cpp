// One physics step of a city block: 2,000 static buildings on a ground, 500 moving bodies in the
// streets, 200 trigger zones and 50 character movers, each mover moved once per step; first on
// the bare physics world, then as scene objects with their components in a running world. The
// mover benchmark times 500 movers' moves of a step alone, next to as many of Bullet's own capsule
// sweeps.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MoverMotor.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/world/World.h"

namespace {

using namespace mc;

constexpr float kStep = 0.02f;
constexpr int kColumns = 50;      // buildings along x
constexpr int kRows = 40;         // buildings along z
constexpr float kSpacing = 8.0f;  // building pitch; streets are 4 wide

glm::vec3 blockCentre(int column, int row) {
    return glm::vec3((static_cast<float>(column) - kColumns / 2.0f) * kSpacing, 0.0f,
                     (static_cast<float>(row) - kRows / 2.0f) * kSpacing);
}

/// A point in the street south-west of building (column, row).
glm::vec3 streetPoint(int i) {
    return blockCentre(i % kColumns, (i / kColumns) % kRows) +
           glm::vec3(-kSpacing / 2.0f, 0.0f, -kSpacing / 2.0f);
}

/// How the bare city block is run: as the first benchmark has it (bodies rolling and kept awake,
/// movers walked by motors), or doing what the scene of scene objects does (bodies dropped at
/// rest that may sleep, movers moved straight round their circles).
enum class Work { Rolling, AsScene };

struct CityBlock {
    PhysicsWorld world;
    std::vector<MoverId> movers;
    std::vector<MoverMotor> motors;
    std::vector<float> phases;
    Work work;
    int steps = 0;

    explicit CityBlock(Work w = Work::Rolling, int moverCount = 50) : work(w) {
        BodySettings ground;
        ground.shapes.push_back(ShapeSettings::box(glm::vec3(kColumns * kSpacing, 0.5f, kRows * kSpacing)));
        ground.position = glm::vec3(0.0f, -0.5f, 0.0f);
        world.createBody(ground);
        // A fixed pattern of heights, the same every run.
        for (int i = 0; i < kColumns * kRows; ++i) {
            const int column = i % kColumns, row = i / kColumns;
            const float height = 2.0f + static_cast<float>((column * 7 + row * 13) % 11) * 1.5f;
            BodySettings building;
            building.shapes.push_back(ShapeSettings::box(glm::vec3(2.0f, height / 2.0f, 2.0f)));
            building.position = blockCentre(column, row) + glm::vec3(0.0f, height / 2.0f, 0.0f);
            building.layer = 1;
            world.createBody(building);
        }
        // Bodies rolling along the streets, kept awake so that every step simulates them.
        for (int i = 0; i < 500; ++i) {
            BodySettings body;
            body.shapes.push_back(i % 2 ? ShapeSettings::sphere(0.4f) : ShapeSettings::box(glm::vec3(0.35f)));
            body.position = streetPoint(i * 3) + glm::vec3(0.0f, 0.5f + static_cast<float>(i % 3), 0.0f);
            body.mass = 1.0f + static_cast<float>(i % 4);
            if (work == Work::Rolling) {
                body.canSleep = false;
                body.linearVelocity = glm::vec3(i % 5 == 0 ? 2.0f : 0.0f, 0.0f, i % 5 == 0 ? 0.0f : 2.0f);
            }
            body.layer = 2;
            world.createBody(body);
        }
        for (int i = 0; i < 200; ++i) {
            BodySettings zone;
            zone.shapes.push_back(ShapeSettings::box(glm::vec3(2.0f, 1.5f, 2.0f)));
            zone.position = streetPoint(i * 10 + 1) + glm::vec3(0.0f, 1.5f, 0.0f);
            zone.trigger = true;
            world.createBody(zone);
        }
        for (int i = 0; i < moverCount; ++i) {
            MoverSettings mover;
            mover.position = streetPoint(i * (kColumns * kRows / moverCount) + 2);
            mover.centre = glm::vec3(0.0f, 1.0f, 0.0f);
            mover.layer = 3;
            movers.push_back(world.createMover(mover));
            motors.emplace_back();
            phases.push_back(static_cast<float>(i));
        }
        for (int i = 0; i < 50; ++i) step();  // settle, so contacts and sleeping are as in play
    }

    /// Each mover one step round its circle, as CircleWalker does below.
    void moveStraight() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            phases[i] += kStep;
            const glm::vec3 heading(std::cos(phases[i]), 0.0f, std::sin(phases[i]));
            world.move(movers[i], heading * 4.5f * kStep);
        }
    }

    void step() {
        if (work == Work::AsScene) {
            moveStraight();
            world.step(kStep);
            return;
        }
        walk();
        world.step(kStep);
    }

    /// Each mover's motor walks it a step round a circle at sprint speed, so it meets walls and
    /// corners, with gravity holding it to the street.
    void walk() {
        const float t = static_cast<float>(steps++) * kStep;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float a = t + static_cast<float>(i);
            motors[i].setWalkVelocity(glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 4.5f);
            motors[i].step(world, movers[i], kStep);
        }
    }
};

void BM_PhysicsCityBlockStep(benchmark::State& state) {
    auto city = std::make_unique<CityBlock>();
    for (auto _ : state) {
        city->step();
        benchmark::DoNotOptimize(city->world.contactEvents().data());
    }
    state.counters["events"] = static_cast<double>(city->world.contactEvents().size());
}
BENCHMARK(BM_PhysicsCityBlockStep)->Unit(benchmark::kMillisecond);

// The bare world doing the scene's work: the yardstick of the scene's own cost.
void BM_PhysicsCityBlockAsSceneStep(benchmark::State& state) {
    auto city = std::make_unique<CityBlock>(Work::AsScene);
    for (auto _ : state) {
        city->step();
        benchmark::DoNotOptimize(city->world.contactEvents().data());
    }
}
BENCHMARK(BM_PhysicsCityBlockAsSceneStep)->Unit(benchmark::kMillisecond);

// 500 character moves of one step in the city block, each a motor's walk round the mover's
// circle, among the buildings, bodies, zones and other movers; the world is not stepped, so the
// figure is the moves alone.
void BM_PhysicsMoverMoves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto city = std::make_unique<CityBlock>(Work::Rolling, count);
    for (auto _ : state) {
        city->walk();
        benchmark::ClobberMemory();
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PhysicsMoverMoves)->Arg(500)->Unit(benchmark::kMillisecond);

// The yardstick of the moves: for each of the 500 movers, one capsule sweep of Bullet's own world
// along the walk of its step (as far as a move goes, the fall left out), among everything but the
// movers, so that no sweep starts inside its own capsule.
void BM_PhysicsMoverRawSweeps(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto city = std::make_unique<CityBlock>(Work::Rolling, count);
    btDiscreteDynamicsWorld& bullet = city->world.bulletWorld();
    const btCapsuleShape capsule(0.5f, 1.0f);
    const int moverLayer = static_cast<int>(layerBit(3));
    int hits = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(city->steps++) * kStep;
        for (std::size_t i = 0; i < city->movers.size(); ++i) {
            const float a = t + static_cast<float>(i);
            const glm::vec3 from = city->world.capsuleCentre(city->movers[i]);
            const glm::vec3 to = from + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 4.5f * kStep;
            const btVector3 btFrom(from.x, from.y, from.z), btTo(to.x, to.y, to.z);
            btCollisionWorld::ClosestConvexResultCallback callback(btFrom, btTo);
            callback.m_collisionFilterGroup = moverLayer;
            callback.m_collisionFilterMask = static_cast<int>(kAllLayers) & ~moverLayer;
            bullet.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), btFrom),
                                   btTransform(btQuaternion::getIdentity(), btTo), callback);
            hits += callback.hasHit() ? 1 : 0;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PhysicsMoverRawSweeps)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using namespace mc;

/// Walks the mover of its object round a circle at sprint speed, once per fixed step.
class CircleWalker : public Behaviour {
  public:
    static void describe(ClassBuilder<CircleWalker>&) {}
    float phase = 0.0f;

    void onFixedUpdate() override {
        phase += kStep;
        const Vec3 heading(std::cos(phase), 0.0f, std::sin(phase));
        need(object().get<CharacterMover>()).move(heading * 4.5f * kStep);
    }
};

/// The same city block as scene objects with colliders, rigid bodies and movers in a world.
struct CityScene {
    std::unique_ptr<Engine> engine;
    World* world = nullptr;

    CityScene() {
        registerEngineComponents();
        TypeRegistry::global().add<CircleWalker>("CircleWalker");
        engine = std::make_unique<Engine>(EngineSettings{});
        world = &engine->world();
        World& w = *world;
        Object& ground = w.createObject("Ground");
        ground.setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.setLocalScale(Vec3(2.0f * kColumns * kSpacing, 1.0f, 2.0f * kRows * kSpacing));
        ground.add<BoxCollider>();
        for (int i = 0; i < kColumns * kRows; ++i) {
            const int column = i % kColumns, row = i / kColumns;
            const float height = 2.0f + static_cast<float>((column * 7 + row * 13) % 11) * 1.5f;
            Object& building = w.createObject("Building");
            building.setLayer(1);
            building.setPosition(blockCentre(column, row) + Vec3(0.0f, height / 2.0f, 0.0f));
            building.setLocalScale(Vec3(4.0f, height, 4.0f));
            building.add<BoxCollider>();
        }
        for (int i = 0; i < 500; ++i) {
            Object& body = w.createObject("Body");
            body.setLayer(2);
            body.setPosition(streetPoint(i * 3) + Vec3(0.0f, 0.5f + static_cast<float>(i % 3), 0.0f));
            if (i % 2) {
                body.add<SphereCollider>().radius = 0.4f;
            } else {
                body.add<BoxCollider>().size = Vec3(0.7f);
            }
            body.add<RigidBody>().mass = 1.0f + static_cast<float>(i % 4);
        }
        for (int i = 0; i < 200; ++i) {
            Object& zone = w.createObject("Zone");
            zone.setPosition(streetPoint(i * 10 + 1) + Vec3(0.0f, 1.5f, 0.0f));
            BoxCollider& box = zone.add<BoxCollider>();
            box.size = Vec3(4.0f, 3.0f, 4.0f);
            box.isTrigger = true;
        }
        for (int i = 0; i < 50; ++i) {
            Object& walker = w.createObject("Walker");
            walker.setLayer(3);
            walker.setPosition(streetPoint(i * 40 + 2));
            walker.add<CharacterMover>();
            walker.add<CircleWalker>().phase = static_cast<float>(i);
        }
        for (int i = 0; i < 50; ++i) w.frame(kStep);
    }
};

void BM_PhysicsCitySceneFixedStep(benchmark::State& state) {
    auto city = std::make_unique<CityScene>();
    for (auto _ : state) city->world->frame(kStep);  // one fixed step and one frame of the scene
}
BENCHMARK(BM_PhysicsCitySceneFixedStep)->Unit(benchmark::kMillisecond);

}  // namespace
