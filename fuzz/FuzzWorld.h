#pragma once
// The world the game-level fuzz targets share: one engine on the game's own content folder with
// the game's classes registered, made at the first input and kept for the whole run.
#include <memory>

#include "game/Game.h"
#include "platform/engine/Engine.h"

namespace mc::fuzz {

/// The run's engine on content/ (owned here, alive until the process ends).
inline Engine& gameEngine() {
    static std::unique_ptr<Engine> made = [] {
        game::registerGameComponents();
        EngineSettings settings;
        settings.contentDir = MC_CONTENT_DIR;
        return std::make_unique<Engine>(settings);
    }();
    return *made;
}

}  // namespace mc::fuzz
