#pragma once
// The start every benchmark of a whole game scene shares: the game's components registered, its
// shared values reset, the scene loaded, and frames played until they are steady.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "platform/draw/RenderListBuilder.h"
#include "platform/render/RenderList.h"
#include "platform/scene/SceneManager.h"
#include "platform/world/World.h"

namespace mc_bench {

/// Registers the game's components and resets its shared values; call before the engine is made.
inline void prepareGame() {
    mc::game::registerGameComponents();
    mc::game::resetSharedStatics();
}

/// Loads the scene named `scene` into `world`; on a load error marks `state` skipped with the error
/// and returns false.
inline bool loadGameScene(benchmark::State& state, mc::World& world, const char* scene) {
    if (auto r = world.scenes().loadNow(scene); !r.ok()) {
        state.SkipWithError(r.error().describe().c_str());
        return false;
    }
    return true;
}

/// Plays `frames` frames of `frameSeconds` each in `world`, building `list` with `builder` after
/// each, so that the measured frames that follow find every list and pool at its steady size.
inline void playFrames(mc::World& world, mc::RenderListBuilder& builder, mc::RenderList& list, int frames,
                       float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        world.frame(frameSeconds);
        builder.build(world, list);
    }
}

}  // namespace mc_bench
