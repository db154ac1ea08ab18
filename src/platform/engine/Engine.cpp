/*
 * Wires one world to its services and systems, and registers the engine's component classes. The
 * constructor fills each service gap with an object the engine owns, collects the service pointers
 * and settings for the world, then adds the systems in the order frames call them. The destructor
 * undoes the one link that could reach back into a dead world, then drops the world before the
 * services it borrows.
 */
#include "platform/engine/Engine.h"

#include <cstdio>
#include <filesystem>

#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/draw/RegisterDraw.h"
#include "platform/engine/LocalAds.h"
#include "platform/draw/RenderSystem.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Settings.h"
#include "platform/ui/VehiclePedals.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RegisterView.h"
#include "platform/view/Screenshots.h"

namespace mc {

Engine::Engine(EngineSettings s) {
    const std::string contentDir = s.contentDir.empty() ? MC_DEFAULT_CONTENT_DIR : s.contentDir;
    if (!s.store) ownStore_ = std::make_unique<Store>(Store::inMemory());
    if (!s.host) ownHost_ = std::make_unique<RecordingHost>();
    if (!s.ads) ownAds_ = std::make_unique<LocalAds>();
    if (!s.analytics) ownAnalytics_ = std::make_unique<LocalAnalytics>();
    models_ = std::make_unique<ModelLibrary>(contentDir);

    WorldParts parts;
    parts.contentDir = contentDir;
    // Settings that fail to load do not stop the engine: the error goes to stderr and the world
    // starts with the default-constructed ones.
    if (auto loaded = Settings::load(std::filesystem::path(contentDir) / "settings.json"))
        parts.settings = loaded.value();
    else
        std::fprintf(stderr, "morphcity: %s\n", loaded.error().describe().c_str());
    parts.seed = s.seed;
    // A service handed in wins; the engine's own pointer is null exactly when one was.
    parts.store = s.store ? s.store : ownStore_.get();
    parts.host = s.host ? s.host : ownHost_.get();
    parts.ads = s.ads ? s.ads : ownAds_.get();
    parts.analytics = s.analytics ? s.analytics : ownAnalytics_.get();
    parts.models = models_.get();
    // Taken before `parts` is moved away, since the service can only be attached once the world
    // exists.
    AdsService& ads = *parts.ads;
    world_ = std::make_unique<World>(std::move(parts));
    World& w = *world_;
    ads.attach(w);
    w.input().setScreenSize(s.screenWidth, s.screenHeight);
    // The lambda refers to the world, and a borrowed store can be written after the world is gone,
    // so the destructor must remove it.
    w.store().setWriteObserver([&w](const std::string& key, const nlohmann::json& value) {
        w.trace().emit("store_written", {{"key", key}, {"value", value}});
    });

    // The frame calls the systems in this order at each of its moments.
    w.addSystem(std::make_unique<UiSystem>(w));
    installPhysics(w);
    w.addSystem(std::make_unique<AnimationSystem>(*models_));
    w.addSystem(std::make_unique<Audio>(w));
    // A plain pointer into a system the world owns, so it is good only as long as the world.
    render_ = &w.addSystem(std::make_unique<RenderSystem>(*models_));
    Screenshots::of(w);
    w.addSystem(std::make_unique<SceneManager>(w));
}

Engine::~Engine() {
    // The store outlives the world but not the engine's observer of it.
    if (world_) world_->store().setWriteObserver({});
    world_.reset();
}

void registerEngineComponents() {
    auto& r = TypeRegistry::global();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Slider>("Slider");
    r.add<Button>("Button");
    r.add<PointerEvents>("PointerEvents");
    r.add<RewardEvents>("RewardEvents");
    r.add<ScreenElement>("ScreenElement");
    r.add<AudioSource>("AudioSource");
    r.add<ClipPlayer>("ClipPlayer");
    r.add<Animator>("Animator");
    // The local video's close button finds its target by this string, so the two must change
    // together.
    r.add<RewardedVideoOverlay>("RewardedVideoOverlay");
    r.add<VehiclePedals>("VehiclePedals");
    registerViewComponents();
    registerDrawComponents();
    registerPhysicsComponents();
}

}  // namespace mc
