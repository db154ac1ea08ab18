#pragma once
// The engine assembled in one place: the world with its systems and services, and the engine's
// component classes. Everything that runs the game (window, headless runner, tests, benchmarks)
// builds the engine here.
#include <memory>
#include <string>

#include "platform/model/ModelLibrary.h"
#include "platform/services/Services.h"
#include "platform/store/Store.h"
#include "platform/world/World.h"

namespace mc {

class RenderSystem;

/// What an engine needs from outside. Pointers are borrowed and must outlive the engine; null ones
/// are replaced by local stand-ins that the engine owns.
struct EngineSettings {
    std::string contentDir;                 ///< the content folder; empty: the game's own
    Store* store = nullptr;                 ///< the persistent store; null: an in-memory store
    AppHost* host = nullptr;                ///< the device; null: a recording stand-in
    AdsService* ads = nullptr;              ///< null: the local stand-in
    AnalyticsService* analytics = nullptr;  ///< null: the local stand-in
    unsigned seed = 1;                      ///< random seed
    int screenWidth = 1280;                 ///< screen size in pixels
    int screenHeight = 720;
};

/// A world with its systems in frame order (user interface, physics, animation, audio, drawing,
/// screenshots, scenes) and the services they share, the one model cache among them. Not copyable.
class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The world the behaviours run in; owned by the engine.
    World& world() { return *world_; }
    /// The drawing system; frames are built once the app gives it a sink.
    RenderSystem& render() { return *render_; }

private:
    std::unique_ptr<Store> ownStore_;
    std::unique_ptr<AppHost> ownHost_;
    std::unique_ptr<AdsService> ownAds_;
    std::unique_ptr<AnalyticsService> ownAnalytics_;
    std::unique_ptr<ModelLibrary> models_;
    std::unique_ptr<World> world_;  // last: it goes first, while the services it uses remain
    RenderSystem* render_ = nullptr;
};

/// Registers the engine's own component classes with the type registry (once; again is harmless).
void registerEngineComponents();

}  // namespace mc
