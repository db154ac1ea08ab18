#include "game/frontend/LoadingBarScript.h"

#include <algorithm>

#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/scene/SceneManager.h"

namespace mc::game {

void LoadingBarScript::describe(ClassBuilder<LoadingBarScript>& c) {
    c.field("loadScene", &LoadingBarScript::loadScene).field("sliderBar", &LoadingBarScript::sliderBar);
}

float LoadingBarScript::barValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void LoadingBarScript::onStart() { need(sliderBar).object().setActive(false); }

void LoadingBarScript::onUpdate() {
    if (loadScene) return;
    loadScene = true;
    need(sliderBar).object().setActive(true);
    startSequence(load(MainmenuScript::count));
}

Task LoadingBarScript::load(int buildIndex) {
    auto progress = world().scenes().loadAsync(buildIndex);
    while (progress && !progress->isDone()) {
        need(sliderBar).setValue(barValue(progress->progress()));
        co_await NextFrame{};
    }
    // A chosen index that names no scene (already reported by the scene list) leaves the player
    // on a loading panel that never ends; the main menu comes back instead.
    if (!progress || progress->failed()) world().scenes().load(scenes::MainMenu);
}

}  // namespace mc::game
