/*
 * Swaps the world's running scene by way of a single pending slot. An index or name is resolved
 * first, so a refused request leaves an earlier pending load alone. A plain load builds its scene
 * during the call and parks it in the slot, while an asynchronous one parks only the request and
 * shares an AsyncLoad with the caller. endOfFrame carries the slot forward and hands the built
 * scene to the world; loadNow builds and swaps without using the slot.
 */
#include "platform/scene/SceneManager.h"

#include <cassert>
#include <cstdio>

#include "platform/core/ContentFile.h"
#include "platform/core/Stage.h"
#include "platform/scene/SceneLoader.h"

namespace mc {

SceneManager::SceneManager(Stage& world) : world_(world) {}

Result<void> SceneManager::loadList() {
    const std::string file = world_.contentDir() + "/scenes/scenes.json";
    auto parsed = readJsonFile(file);
    if (!parsed) return parsed.error();
    const auto& j = parsed.value();
    // The order matters: on a const JSON value, operator[] with a missing key is undefined, so
    // contains has to come first.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        return DataError{file, "", "scenes", "must be an array of scene names"};
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        // Every earlier entry was pushed, so names.size() is the current position: a bad third
        // entry is reported as scenes[2].
        const std::string field = "scenes[" + std::to_string(names.size()) + "]";
        if (!n.is_string()) return DataError{file, "", field, "must be a scene name"};
        // The list names files of the scenes folder, never a path that leaves it.
        if (!isPlainFileName(n.get<std::string>()))
            return DataError{file, "", field, "'" + n.get<std::string>() + "' is not a scene name: a scene is a file of the scenes folder"};
        names.push_back(n.get<std::string>());
    }
    // Assigned only after the last entry has passed, so a failed read keeps the previous list.
    list_ = std::move(names);
    return {};
}

std::optional<int> SceneManager::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> SceneManager::resolve(int index) const {
    if (index < 0 || index >= sceneCount()) {
        std::fprintf(stderr, "morphcity: there is no scene with build index %d (the list has %d)\n", index,
                     sceneCount());
        return std::nullopt;
    }
    return index;
}

std::optional<int> SceneManager::resolve(const std::string& name) const {
    if (auto i = indexOf(name)) return i;
    // A listed name has already returned without a look at the disk, so its missing file only
    // shows up when stage runs.
    if (isPlainFileName(name) && readContentFile(world_.contentDir() + "/scenes/" + name + ".json")) return kUnlisted;
    std::fprintf(stderr, "morphcity: there is no scene named '%s' (in the scene list or the scenes folder)\n",
                 name.c_str());
    return std::nullopt;
}

bool SceneManager::stage(Pending& p) {
    SceneLoader loader(world_, world_.contentDir());
    auto staged = loader.load(p.name);
    if (!staged) {
        std::fprintf(stderr, "morphcity: cannot load scene '%s': %s\n", p.name.c_str(),
                     staged.error().describe().c_str());
        return false;
    }
    p.staged = std::move(staged.value());
    return true;
}

void SceneManager::supersede() {
    // A loading screen polling a load that another load replaced must not wait for ever.
    if (pending_ && pending_->async) {
        pending_->async->failed_ = true;
        pending_->async->done_ = true;
    }
    pending_.reset();
}

bool SceneManager::loadResolved(int index, const std::string& name) {
    Pending p{index, name, std::nullopt, nullptr};
    // Built before supersede, so a broken file returns false and leaves an earlier pending load
    // queued.
    if (!stage(p)) return false;
    supersede();
    pending_ = std::move(p);
    return true;
}

bool SceneManager::load(int buildIndex) {
    auto i = resolve(buildIndex);
    return i && loadResolved(*i, list_[*i]);
}

bool SceneManager::load(const std::string& name) {
    auto i = resolve(name);
    return i && loadResolved(*i, name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsyncResolved(int index, const std::string& name) {
    auto async = std::make_shared<AsyncLoad>();
    // Unlike in loadResolved, the earlier load is dropped before this scene's file is built, so it
    // is gone even if this one fails later.
    supersede();
    pending_ = Pending{index, name, std::nullopt, async};
    return async;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    auto i = resolve(buildIndex);
    return i ? loadAsyncResolved(*i, list_[*i]) : nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    auto i = resolve(name);
    return i ? loadAsyncResolved(*i, name) : nullptr;
}

Result<void> SceneManager::loadNowResolved(int index, const std::string& name) {
    assert(!world_.inFrame() && "loadNow replaces the scene at once: call it between frames");
    SceneLoader loader(world_, world_.contentDir());
    auto staged = loader.load(name);
    if (!staged) return staged.error();
    // A pending load left in place would replace this scene at the next endOfFrame.
    supersede();
    loadedIndex_ = index;
    activeName_ = name;
    world_.replaceScene(std::move(staged.value()), index, activeName_);
    return {};
}

Result<void> SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        return DataError{"scene list", "", "", "there is no scene with build index " + std::to_string(buildIndex)};
    return loadNowResolved(buildIndex, list_[buildIndex]);
}

Result<void> SceneManager::loadNow(const std::string& name) {
    // Off the list, the scene's file is the only place it can be; its error names that file.
    return loadNowResolved(indexOf(name).value_or(kUnlisted), name);
}

void SceneManager::endOfFrame(Stage&) {
    if (!pending_) return;
    Pending& p = *pending_;
    if (p.async) {
        // One piece of work per frame, so that a loading screen can show its progress.
        if (p.step == 0) {
            p.step = 1;
            p.async->progress_ = 0.1f;
            return;
        }
        if (!p.staged) {
            if (!stage(p)) {
                p.async->failed_ = true;
                p.async->done_ = true;
                // p refers into pending_, so the AsyncLoad is marked before the slot is emptied.
                pending_.reset();
                return;
            }
            p.async->progress_ = 0.9f;
            return;
        }
    }
    // Emptying the slot before replaceScene means a load requested during the swap would be kept
    // for the next frame, not erased afterwards.
    Pending done = std::move(*pending_);
    pending_.reset();
    loadedIndex_ = done.index;
    activeName_ = done.name;
    world_.replaceScene(std::move(*done.staged), done.index, done.name);
    if (done.async) {
        done.async->progress_ = 1.0f;
        done.async->done_ = true;
    }
}

}  // namespace mc
