#pragma once
// The engine: owns the running scene's objects and runs one frame per call of `frame`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/System.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

namespace mc {

class Behaviour;
class SceneManager;
class Store;
class Audio;
class UiSystem;
class ModelLibrary;
struct StagedScene;

/// What a world needs from outside. Pointers are borrowed and must outlive the world; null ones
/// are replaced by local stand-ins that the world owns.
struct WorldSettings {
    std::string contentDir;             ///< the content folder (scenes, models, sounds, settings)
    Store* store = nullptr;             ///< the persistent store; null: an in-memory store
    AppHost* host = nullptr;            ///< the device; null: a recording stand-in
    AdsService* ads = nullptr;          ///< null: the local stand-in
    AnalyticsService* analytics = nullptr;  ///< null: the local stand-in
    unsigned seed = 1;                  ///< random seed
    int screenWidth = 1280;             ///< screen size in pixels
    int screenHeight = 720;
};

/// The engine instance. One thread; not copyable.
class World {
public:
    explicit World(WorldSettings settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frames
    /// Runs one frame of `realSeconds` of real time: input, fixed steps, frame updates, timed
    /// sequences and repeating calls, after-frame updates, rendering, end-of-frame removals.
    /// Negative or not-a-number times count as 0; long stalls count as `Clock::kMaxFrameTime`.
    void frame(float realSeconds);
    /// True while `frame` runs.
    bool inFrame() const { return inFrame_; }

    // Objects
    /// A new, active, empty object under `parent` (null: a root); owned by the world.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// A deep copy of `source` with its components and field values, placed at a world pose;
    /// references inside the source point inside the copy.
    Object& instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent = nullptr);
    /// A deep copy of `source` under `parent` keeping its local pose.
    Object& instantiate(const Object& source, Object* parent = nullptr);
    /// Removes `object` (and its children) at the end of the frame, or `delay` seconds of game
    /// clock later.
    void destroy(Object& object, float delay = 0.0f);
    /// The first active object called `name` (or at root path `a/b`), or null.
    Object* findObject(std::string_view nameOrPath) const;
    /// The object at root path `a/b/c`, active or not, or null.
    Object* findPath(std::string_view path) const;
    /// The root objects in order.
    const std::vector<Object*>& roots() const { return roots_; }
    /// Every live object in creation order (parents before children within a scene).
    std::vector<Object*> allObjects() const;
    /// Every component of type `T` on live objects, active or not, in creation order.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (auto* o : allObjects())
            for (auto* c : o->getAll<T>()) out.push_back(c);
        return out;
    }

    // Calls by name
    /// Calls `method` on `component` with `arg`; a missing reference inside ends it quietly.
    /// Returns false when the class has no such method.
    bool call(Component& component, std::string_view method, const CallArg& arg = {});
    /// Runs one scene binding (button, event).
    void call(const Call& binding);
    /// Runs `fn`, ending it quietly on a missing reference and reporting any other error.
    void guarded(const std::function<void()>& fn, std::string_view what);

    // Services
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    Store& store() { return *store_; }
    SceneManager& scenes() { return *scenes_; }
    Audio& audio() { return *audio_; }
    UiSystem& ui() { return *ui_; }
    /// The models of the content folder, each read once.
    ModelLibrary& models() { return *models_; }
    const Settings& settings() const { return settings_; }
    const std::string& contentDir() const { return contentDir_; }
    /// Opens one of the game's addresses in the system browser.
    void openAddress(Address a);
    /// Asks the application to quit after this frame.
    void quit();
    /// True once `quit` was called.
    bool quitRequested() const { return quitRequested_; }
    /// Keeps the screen awake while `on`.
    void setKeepScreenOn(bool on);
    /// The advertising service (calls are traced).
    void adsInitialise(bool consent);
    void adsShowRewardedVideo(int placement);
    /// The advertising service reports a rewarded video watched to the end.
    void deliverReward();
    /// The analytics service.
    void analyticsInitialise();
    /// One line of the game's own log.
    void log(const std::string& line);
    /// Where game log lines go besides the trace (the window prints them).
    std::function<void(const std::string&)> logSink;

    // Systems
    /// Adds a system (owned by the world); systems run in the order added.
    template <class T>
    T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    /// The first system of type `T`, or null.
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Engine internals used by objects, behaviours and the scene manager.
    /// Takes a staged scene's objects in as the running scene, after removing the old one.
    void replaceScene(StagedScene staged, int buildIndex, const std::string& name);
    /// The next creation number for an object.
    unsigned long long nextObjectId() { return ++lastObjectId_; }
    void objectActiveChanged(Object& o, bool wasActiveInHierarchy);
    void componentAdded(Object& o, Component& c);
    void componentEnabledChanged(Component& c);
    void startSequence(Behaviour& b, std::string name, Task task);
    void stopSequences(Behaviour& b, std::string_view name);
    void stopAllSequences(Behaviour& b);
    void addRepeating(Behaviour& b, std::string_view method, float firstDelay, float period);
    void cancelRepeating(Behaviour& b, std::string_view method);
    bool isRepeating(const Behaviour& b, std::string_view method) const;

private:
    struct Sequence {
        Behaviour* owner;
        std::string name;
        Task::Handle handle;
        bool stop = false;
        bool running = false;
    };
    struct Repeating {
        Behaviour* owner;
        std::string method;
        double next;
        float period;  // 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        double at;
    };

    void adopt(std::vector<std::unique_ptr<Object>> objects, const std::vector<Object*>& roots);
    void createTree(Object& o);
    void runComponentCreate(Component& c);
    void runEnable(Component& c);
    void runDisable(Component& c);
    void queueStart(Behaviour& b);
    void runPendingStarts();
    void fixedStep();
    void runSequences();
    void runRepeating();
    void runDelayedDestroys();
    void resume(Sequence& s);
    void endOfFrame();
    void removeObject(Object& o);
    void destroyAllObjects();
    void compact();
    void forEachBehaviour(const std::function<void(Behaviour&)>& fn);

    std::string contentDir_;
    Settings settings_;
    Clock clock_;
    Input input_;
    Trace trace_;
    Random random_;
    std::unique_ptr<Store> ownStore_;
    Store* store_;
    std::unique_ptr<AppHost> ownHost_;
    AppHost* host_;
    std::unique_ptr<AdsService> ownAds_;
    AdsService* ads_;
    std::unique_ptr<AnalyticsService> ownAnalytics_;
    AnalyticsService* analytics_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<ModelLibrary> models_;
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> startQueue_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<Repeating> repeating_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;  // handles: a new object may reuse a removed one's address
    unsigned long long lastObjectId_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

/// The world that runs `c`.
inline World& Component::world() const { return object_->world(); }

}  // namespace mc
