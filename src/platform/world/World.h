#pragma once
// The world: the running scene's objects and the frame loop over the behaviours and systems.
// The engine assembly (platform/engine) builds it with its systems and services.
#include <functional>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Stage.h"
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

/// What a world is built from. Every pointer is borrowed, must be set and must outlive the world.
struct WorldParts {
    std::string contentDir;               ///< the content folder (scenes, models, sounds, settings)
    Settings settings;                    ///< the game's addresses
    unsigned seed = 1;                    ///< random seed
    Store* store = nullptr;               ///< the persistent store
    AppHost* host = nullptr;              ///< the device
    AdsService* ads = nullptr;            ///< the advertising service
    AnalyticsService* analytics = nullptr;  ///< the analytics service
    ModelLibrary* models = nullptr;       ///< the one model cache
};

/// One copy of a template as the world keeps it: its objects in the template's order (parents
/// before children), so that a copy removed whole can wait in the pool for the next copy of the
/// same template.
struct CopyRecord {
    unsigned long long templateId = 0;             ///< the template's creation number
    std::vector<Object*> members;                  ///< while the copy runs (null: removed on its own)
    std::vector<std::unique_ptr<Object>> objects;  ///< owned while the copy waits in the pool
    bool broken = false;                           ///< lost an object while it ran: not pooled
};

/// Hears the objects that the running game copies from templates and every object it removes
/// (the headless runner's trace). Calls come from inside the frame; the observer must not create
/// or remove objects.
class ObjectObserver {
public:
    virtual ~ObjectObserver() = default;
    /// `copy` was just made from `source` (the copy's pose and parent may still change this frame).
    virtual void copied(Object& copy, const Object& source) = 0;
    /// The frame's updates are over; its removals come next.
    virtual void frameEnding() = 0;
    /// `object` is about to be removed (its children were removed just before).
    virtual void removing(Object& object) = 0;
};

/// The engine instance behaviours see. One thread; not copyable.
class World final : public Stage {
public:
    explicit World(WorldParts parts);
    ~World() override;

    // Frames
    /// Runs one frame of `realSeconds` of real time: input, fixed steps, frame updates, timed
    /// sequences and repeating calls, animation and sounds, after-frame updates, rendering,
    /// end-of-frame removals and scene swaps. Negative or not-a-number times count as 0; long
    /// stalls count as `Clock::kMaxFrameTime`, the one cap on a frame's time.
    void frame(float realSeconds);

    // Objects
    /// A new, active, empty object under `parent` (null: a root); owned by the world.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// A deep copy of `source` with its components and field values, placed at a world pose;
    /// references inside the source point inside the copy.
    Object& instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent = nullptr);
    /// A deep copy of `source` under `parent` keeping its local pose.
    Object& instantiate(const Object& source, Object* parent = nullptr);
    /// Sets the observer of copies and removals (borrowed; null: none).
    void setObjectObserver(ObjectObserver* observer) { observer_ = observer; }
    /// Removes `object` (and its children) at the end of the frame, or `delay` seconds of game
    /// clock later.
    void destroy(Object& object, float delay = 0.0f);
    /// The first active object called `name` (or at root path `a/b`), or null.
    Object* findObject(std::string_view nameOrPath) const;
    /// The object at root path `a/b/c`, active or not, or null.
    Object* findPath(std::string_view path) const;
    /// The root objects in order.
    const std::vector<Object*>& roots() const { return roots_; }
    const std::vector<Object*>& allObjects() const override;

    // Services
    Input& input() override { return input_; }
    Random& random() { return random_; }
    Store& store() { return *store_; }
    SceneManager& scenes();
    Audio& audio();
    UiSystem& ui();
    /// The models of the content folder, each read once.
    ModelLibrary& models() { return *models_; }
    const Settings& settings() const { return settings_; }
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
    void log(const std::string& line) override;
    /// Where game log lines go besides the trace (the window prints them).
    std::function<void(const std::string&)> logSink;

    // What objects, behaviours and the scene manager tell the world.
    void replaceScene(StagedScene staged, int buildIndex, const std::string& name) override;
    void objectActiveChanged(Object& o, bool wasActiveInHierarchy) override;
    void rootChanged(Object& o, bool isRoot) override;
    void componentAdded(Object& o, Component& c) override;
    void componentEnabledChanged(Component& c) override;
    void startSequence(Behaviour& b, std::string_view name, Task task) override;
    void stopSequences(Behaviour& b, std::string_view name) override;
    void stopAllSequences(Behaviour& b) override;
    void addRepeating(Behaviour& b, std::string_view method, float firstDelay, float period) override;
    void cancelRepeating(Behaviour& b, std::string_view method) override;
    bool isRepeating(const Behaviour& b, std::string_view method) const override;

private:
    // What the walk over the sequences reads, kept small so that the list stays in the cache; the
    // names stand in a list of their own at the same places.
    struct Sequence {
        Behaviour* owner;
        Task::Handle handle;
        long long waitFrame = 0;  // the frame its wait began in (it never resumes in that frame)
        double until = 0.0;       // game-clock time its wait ends (-infinity: no time to wait for)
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

    void adopt(std::vector<std::unique_ptr<Object>>& objects, std::span<Object* const> roots);
    Object& stageCopy(const Object& source);
    Object* takePooledCopy(const Object& source);
    void listTemplate(const Object& o, std::uint32_t parent);
    CopyRecord& newRecord();
    void freeRecord(CopyRecord& r);
    void releaseRemovedObjects();
    void resetPooled(Object& o);
    void clearPool();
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
    void resume(std::size_t index);
    void endSequence(Sequence& s);
    void dropEndedSequences();
    void endOfFrame();
    void removeObject(Object& o);
    void dropRemovedObjects() const;
    void sweep();
    void destroyAllObjects();
    template <class Moment>
    void runMoment(std::vector<Behaviour*>& list, Moment moment);
    void reportFailure(const Behaviour& b, const std::exception* e);

    Settings settings_;
    Input input_;
    Random random_;
    Store* store_;
    AppHost* host_;
    AdsService* ads_;
    AnalyticsService* analytics_;
    ModelLibrary* models_;
    SceneManager* scenes_ = nullptr;  // systems, found on first use
    Audio* audio_ = nullptr;
    UiSystem* ui_ = nullptr;

    std::vector<std::unique_ptr<Object>> objects_;
    mutable std::vector<Object*> liveObjects_;  // objects_ without the removed ones
    mutable bool liveStale_ = false;            // removed objects are still in liveObjects_
    std::vector<Object*> roots_;
    // The created behaviours whose classes override each moment, in creation order.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Sequence> sequences_;  // by index: a resume may start more and move the list
    std::vector<std::string_view> sequenceNames_;  // the registered name of each of sequences_
    std::vector<Repeating> repeating_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;  // handles: a new object may reuse a removed one's address
    std::vector<Object*> dirtyParents_;      // parents whose removed children leave at the sweep
    ObjectObserver* observer_ = nullptr;
    // Template copies: every record made, the unused ones, and the removed copies waiting by
    // template, with the lists the copying and the sweep reuse instead of making new ones.
    std::vector<std::unique_ptr<CopyRecord>> records_;
    std::vector<CopyRecord*> freeRecords_;
    std::unordered_map<unsigned long long, std::vector<CopyRecord*>> pool_;
    std::vector<std::unique_ptr<Object>> staging_;       // a copy on its way into the world
    std::vector<std::unique_ptr<Object>> removedNow_;    // the sweep's removed objects
    std::vector<unsigned long long> removedIds_;
    std::vector<CopyRecord*> pooledNow_;
    std::vector<const Object*> templateOrder_;           // a template's objects, parents first
    std::vector<std::uint32_t> templateParents_;         // the place of each one's parent
    std::vector<std::pair<const Object*, Object*>> remap_;  // template object to copy, by address
    bool sequencesEnded_ = false;            // ended sequences still hold their place in the list
    bool removedAny_ = false;                // the sweep has work
    bool rootsDirty_ = false;                // removed roots leave at the sweep
    bool quitRequested_ = false;
};

}  // namespace mc
