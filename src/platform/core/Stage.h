#pragma once
// The running scene as its objects, components and the engine's systems see it. The world
// implements it; code below the world reaches the world only through it.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/System.h"
#include "platform/core/Task.h"
#include "platform/core/Trace.h"

namespace mc {

class Behaviour;
class Input;
struct StagedScene;

/// The objects of the running scene, the game clock, the trace, the calls by name and the
/// systems. Not copyable; owned by whoever builds the world.
class Stage {
public:
    virtual ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The frame
    /// The game clock of the running scene.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    /// The trace every visible change is written to.
    Trace& trace() { return trace_; }
    /// The content folder (scenes, models, sounds, settings).
    const std::string& contentDir() const { return contentDir_; }
    /// True while a frame runs.
    bool inFrame() const { return inFrame_; }
    /// What the player does this frame (filled by the driver before each frame).
    virtual Input& input() = 0;
    /// One line of the game's own log.
    virtual void log(const std::string& line) = 0;

    // Objects
    /// Every live object in creation order (parents before children within a scene). The list is
    /// the stage's and changes as objects come and go: copy it before calls that may change them.
    virtual const std::vector<Object*>& allObjects() const = 0;
    /// Every component of type `T` (or derived) on live objects, active or not, in creation order.
    /// The list is kept by the stage as components come and go (built on the first call for `T`):
    /// copy it before calls that may add or remove objects or components.
    template <class T>
    const std::vector<T*>& findAll() const {
        const std::size_t slot = listSlot<T>();
        if (slot >= lists_.size()) lists_.resize(slot + 1);
        if (!lists_[slot]) {
            auto list = std::make_unique<ComponentList<T>>();
            for (Object* o : allObjects())
                for (const auto& c : o->components()) list->add(*c);
            lists_[slot] = std::move(list);
        }
        if (listsStale_) dropRemovedFromLists();
        return static_cast<const ComponentList<T>&>(*lists_[slot]).items;
    }
    /// Takes a staged scene's objects in as the running scene, after removing the old one.
    virtual void replaceScene(StagedScene staged, int buildIndex, const std::string& name) = 0;

    // Calls by name
    /// Calls `method` on `component` with `arg`; a missing reference inside ends it quietly.
    /// Returns false when the class has no such method.
    bool call(Component& component, std::string_view method, const CallArg& arg = {});
    /// Runs one scene binding (button, event).
    void call(const Call& binding);
    /// Runs `fn`, ending it quietly on a missing reference and reporting any other error as
    /// `what` (with `.method` when given).
    /// `fn` is called in place (a template, so that no call is wrapped in a heap-held function).
    template <class Fn>
    void guarded(Fn&& fn, std::string_view what, std::string_view method = {}) {
        try {
            fn();
        } catch (const MissingReference&) {
            // A missing reference ends the call quietly; the next frame runs normally.
        } catch (const std::exception& e) {
            reportFailure(what, method, e);
        }
    }

    // Systems
    /// Adds a system (owned by the stage); systems run in the order added.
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

    // What objects, components and behaviours tell the world (behaviours use their own shorthands).
    /// The next creation number for an object.
    unsigned long long nextObjectId() { return ++lastObjectId_; }
    /// `o`'s own active flag changed; its subtree hears enable or disable.
    virtual void objectActiveChanged(Object& o, bool wasActiveInHierarchy) = 0;
    /// `o` became a root (`isRoot`) or stopped being one.
    virtual void rootChanged(Object& o, bool isRoot) = 0;
    /// `c` was added to `o`; on a live active object it is created at once.
    virtual void componentAdded(Object& o, Component& c) = 0;
    /// `c`'s own switch changed.
    virtual void componentEnabledChanged(Component& c) = 0;
    /// Timed sequences and repeating calls of `b` (see `Behaviour`). `name` is the name its class
    /// registered for the sequence (kept for the program's life, so it is held as a view) or empty.
    virtual void startSequence(Behaviour& b, std::string_view name, Task task) = 0;
    virtual void stopSequences(Behaviour& b, std::string_view name) = 0;
    virtual void stopAllSequences(Behaviour& b) = 0;
    virtual void addRepeating(Behaviour& b, std::string_view method, float firstDelay, float period) = 0;
    virtual void cancelRepeating(Behaviour& b, std::string_view method) = 0;
    virtual bool isRepeating(const Behaviour& b, std::string_view method) const = 0;

protected:
    explicit Stage(std::string contentDir);

    /// The world took `c` in on a live object (with the object or later): the kept lists gain it.
    void listComponent(Component& c);
    /// Live objects were removed: the kept lists drop their components before their next use.
    void componentsRemoved() { listsStale_ = true; }
    /// Drops the components of objects no longer live from the kept lists; the world calls it
    /// before it frees removed objects.
    void dropRemovedFromLists() const;

    Clock clock_;
    Trace trace_;
    std::string contentDir_;
    std::vector<std::unique_ptr<System>> systems_;
    bool inFrame_ = false;

private:
    /// One kept list of components of one type, in creation order.
    struct ComponentListBase {
        virtual ~ComponentListBase() = default;
        virtual void add(Component& c) = 0;
        virtual void dropRemoved() = 0;
    };
    template <class T>
    struct ComponentList final : ComponentListBase {
        std::vector<T*> items;
        void add(Component& c) override {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return;
            // A component joins its object last, so it follows every listed one of its object.
            const unsigned long long id = c.object().id();
            if (items.empty() || items.back()->object().id() <= id) {
                items.push_back(t);
                return;
            }
            const auto later = [](unsigned long long v, const T* x) { return v < x->object().id(); };
            items.insert(std::upper_bound(items.begin(), items.end(), id, later), t);
        }
        void dropRemoved() override {
            std::erase_if(items, [](const T* x) { return !x->object().live(); });
        }
    };
    /// The index of the kept list of `T`, the same for every stage.
    template <class T>
    static std::size_t listSlot() {
        static const std::size_t slot = nextListSlot();
        return slot;
    }
    static std::size_t nextListSlot();
    /// Writes a behaviour's failure to stderr.
    static void reportFailure(std::string_view what, std::string_view method, const std::exception& e);

    unsigned long long lastObjectId_ = 0;
    mutable std::vector<std::unique_ptr<ComponentListBase>> lists_;  // by list slot; null until asked for
    mutable bool listsStale_ = false;  // removed objects' components are still listed
};

}  // namespace mc
