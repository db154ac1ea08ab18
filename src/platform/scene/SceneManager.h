#pragma once
// The scene list by build index, and loading scenes: at once or over several frames.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/StagedScene.h"
#include "platform/core/System.h"

namespace mc {

class Stage;

/// The progress of an asynchronous load, polled once per frame.
class AsyncLoad {
public:
    /// 0..1; 1 once the new scene has replaced the old one.
    float progress() const { return progress_; }
    /// True once the new scene runs (or the load failed).
    bool isDone() const { return done_; }
    /// True when the scene could not be loaded (the old scene keeps running).
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

/// Loads scenes by build index or by name: a system owned by the world.
///
/// The list holds the scenes a player can reach by build index (menus and levels). A scene file
/// of content/scenes that is not in the list (a test scene) is still loaded by its name; its
/// build index then reads kUnlisted.
class SceneManager : public System {
public:
    /// The build index of a running scene that was loaded by name and is not in the list.
    static constexpr int kUnlisted = -1;

    explicit SceneManager(Stage& world);

    /// Reads the scene list from content/scenes/scenes.json ({"scenes": ["name", ...]}); every
    /// entry must be the name of a file of the scenes folder.
    Result<void> loadList();
    /// Replaces the scene list (tests).
    void setList(std::vector<std::string> names) { list_ = std::move(names); }
    /// The number of scenes in the list.
    int sceneCount() const { return static_cast<int>(list_.size()); }
    /// The build index of `name`, if it is in the list.
    std::optional<int> indexOf(const std::string& name) const;

    /// The build index of the running scene (-1 before any, kUnlisted for a scene off the list).
    int loadedIndex() const { return loadedIndex_; }
    /// The running scene's name.
    const std::string& activeName() const { return activeName_; }

    /// Loads a scene; it replaces the running one at the end of this frame. An unknown index or
    /// name (neither in the list nor a scene file), or a broken file, is reported on stderr and
    /// leaves the running scene as it is. A load replaces any load still pending (an asynchronous
    /// one then reports done and failed).
    bool load(int buildIndex);
    bool load(const std::string& name);
    /// Starts loading a scene over the coming frames; it replaces the running one at the end of
    /// the frame in which it is ready. Null (and a report on stderr) for an unknown index or name.
    std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
    /// Replaces the running scene at once (outside a frame: start-up and tests).
    Result<void> loadNow(int buildIndex);
    Result<void> loadNow(const std::string& name);

    /// Last in each frame: advances loads, swaps scenes.
    void endOfFrame(Stage& stage) override;

private:
    struct Pending {
        int index;
        std::string name;
        std::optional<StagedScene> staged;  // set once the file is read and built
        std::shared_ptr<AsyncLoad> async;   // null for a load that swaps at once
        int step = 0;
    };
    std::optional<int> resolve(int index) const;
    std::optional<int> resolve(const std::string& name) const;
    bool loadResolved(int index, const std::string& name);
    std::shared_ptr<AsyncLoad> loadAsyncResolved(int index, const std::string& name);
    Result<void> loadNowResolved(int index, const std::string& name);
    bool stage(Pending& p);
    void supersede();

    Stage& world_;
    std::vector<std::string> list_;
    int loadedIndex_ = -1;
    std::string activeName_;
    std::optional<Pending> pending_;
};

}  // namespace mc
