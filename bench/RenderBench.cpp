// One frame of a city block (2,000 boxes, a ground, the on-screen controls and texts) drawn at
// 1280×720 into an offscreen picture; the same block at night with windows on every building and
// 600 bodies' soft shadows on its streets, against the plain block of the same run. And the
// building of the stress scene's render list from its world after each of its frames, timed alone
// (the posed models, meshes, ground shadows and controls; no drawing), with its heap allocations.
// Run: ./build/bench/morphcity_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "GameScene.h"
#include "app/render/GlContext.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "platform/draw/RenderListBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/world/World.h"

namespace {

using namespace mc;
using namespace mc::app;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One context and renderer for every benchmark of the run; `error` says why there is none.
struct Gl {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

Gl& gl() {
    static Gl g = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Gl made;
        made.context = GlContext::create(kWidth, kHeight, made.error);
        if (made.context) made.renderer = Renderer::create({}, made.error);
        return made;
    }();
    return g;
}

Mat4 trs(Vec3 t, Vec3 s) {
    return glm::scale(glm::translate(Mat4(1.0f), t), s);
}

RenderList cityBlock() {
    RenderList list;
    RenderCamera camera;
    camera.view.position = {0.0f, 30.0f, -70.0f};
    camera.view.rotation = lookRotation(Vec3{0.0f, -0.35f, 1.0f});
    camera.view.screenSize = {kWidth, kHeight};
    list.cameras.push_back(camera);
    list.fog = {true, camera.skyHorizon, 60.0f, 260.0f};
    list.meshes.push_back({Primitive::Plane, trs({0, 0, 0}, {30, 1, 30}), {0.3f, 0.3f, 0.32f, 1}, {}});
    // 50 × 40 buildings of varied heights and shades; a fixed pattern, the same every run.
    for (int i = 0; i < 2000; ++i) {
        const int gx = i % 50, gz = i / 50;
        const float height = 2.0f + static_cast<float>((gx * 7 + gz * 13) % 11) * 1.5f;
        const float shade = 0.45f + 0.05f * static_cast<float>((gx * 3 + gz) % 8);
        list.meshes.push_back({Primitive::Box,
                               trs({(gx - 25) * 5.0f, height * 0.5f, gz * 5.0f}, {3.5f, height, 3.5f}),
                               {shade, shade * 0.95f, shade * 0.9f, 1.0f},
                               {}});
    }
    UiImage ring;
    ring.rect = {60, 60, 200, 200};
    ring.sprite = UiSprite::KnobRing;
    ring.color = {1, 1, 1, 0.5f};
    UiImage knob = ring;
    knob.rect = {120, 120, 80, 80};
    knob.sprite = UiSprite::Circle;
    list.ui = {ring, knob};
    for (int b = 0; b < 6; ++b) {
        UiImage button;
        button.rect = {1000.0f + static_cast<float>(b % 2) * 130.0f,
                       60.0f + static_cast<float>(b / 2) * 130.0f, 110, 110};
        button.sprite = UiSprite::Rounded;
        button.cornerRadius = 20.0f;
        button.color = {0.2f, 0.5f, 0.9f, 0.8f};
        list.ui.emplace_back(button);
    }
    UiImage health;
    health.rect = {40, 660, 400, 28};
    health.color = {0.9f, 0.1f, 0.1f, 1.0f};
    health.fill = UiFill::Horizontal;
    health.fillAmount = 0.7f;
    list.ui.emplace_back(health);
    UiText label;
    label.text = "Enemies left: 12";
    label.rect = {900, 660, 340, 40};
    label.pixelSize = 32.0f;
    list.ui.emplace_back(label);
    return list;
}

void drawFrames(benchmark::State& state, RenderList list) {
    Gl& g = gl();
    if (!g.renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + g.error).c_str());
        return;
    }
    RenderTarget target;
    std::string error;
    if (!target.resize(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        g.renderer->drawTo(target, list);
        glFinish();  // the frame is done when the pixels are, not when the calls are queued
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshCalls"] = g.renderer->lastFrame().meshDrawCalls;
    state.counters["drawCalls"] = g.renderer->lastFrame().drawCalls;
}

void BM_RenderCityBlock(benchmark::State& state) {
    drawFrames(state, cityBlock());
}
BENCHMARK(BM_RenderCityBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCityBlockAtNight(benchmark::State& state) {
    RenderList list = cityBlock();
    list.windowGlow = 1.0f;
    for (MeshItem& m : list.meshes)
        if (m.primitive == Primitive::Box) m.windows = {2.0f, 3.0f};
    // A crowd's worth of shadows: 600 bodies spread over the streets between the buildings.
    for (int i = 0; i < 600; ++i) {
        const float x = static_cast<float>(i % 30) * 5.0f - 72.5f;
        const float z = static_cast<float>(i / 30) * 5.0f + 2.5f;
        list.shadows.push_back({{x, 0.0f, z}, {1.2f, 1.6f}, {0.0f, 1.0f}, 0.5f});
    }
    drawFrames(state, list);
}
BENCHMARK(BM_RenderCityBlockAtNight)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCityBlockGrayscale(benchmark::State& state) {
    RenderList list = cityBlock();
    list.cameras[0].grayscale = true;
    drawFrames(state, list);
}
BENCHMARK(BM_RenderCityBlockGrayscale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderListOfStressScene(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    // As the stress frame: six seconds, so that the bullets in flight have settled.
    constexpr int kWarmUpFrames = 360;
    mc_bench::prepareGame();
    Engine engine(EngineSettings{});
    World& w = engine.world();
    if (!mc_bench::loadGameScene(state, w, "stress")) return;
    RenderListBuilder builder(w.models());
    RenderList list;
    mc_bench::playFrames(w, builder, list, kWarmUpFrames, kFrame);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    long long allocations = 0;
    for (auto _ : state) {
        w.frame(kFrame);
        const long long before = allocationCount();
        const auto start = std::chrono::steady_clock::now();
        builder.build(w, list);
        const auto end = std::chrono::steady_clock::now();
        allocations += allocationCount() - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
    state.counters["shadows"] = static_cast<double>(list.shadows.size());
}
BENCHMARK(BM_RenderListOfStressScene)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
