#pragma once
// The start every benchmark of a whole game scene shares: the game's components registered, its
// shared values reset, and the scene loaded.
#include <benchmark/benchmark.h>

#include "game/Game.h"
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

}  // namespace mc_bench
