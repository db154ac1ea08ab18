#include "platform/world/World.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>
#include <limits>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/StagedScene.h"
#include "platform/core/TaskFrameAllocator.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

namespace mc {

namespace {
// Waits and repeating calls compare sums of float steps; this keeps "exactly due" due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World(WorldParts p)
    : Stage(std::move(p.contentDir)),
      settings_(std::move(p.settings)),
      random_(p.seed),
      store_(p.store),
      host_(p.host),
      ads_(p.ads),
      analytics_(p.analytics),
      models_(p.models) {
    assert(store_ && host_ && ads_ && analytics_ && models_ && "the engine assembly hands every service in");
    // Room for the sequences of a busy level, so that starting one in play allocates nothing.
    sequences_.reserve(256);
    sequenceNames_.reserve(256);
}

World::~World() {
    destroyAllObjects();
    systems_.clear();
}

// The world is the one implementation of a stage.
World& Object::world() const { return static_cast<World&>(*stage_); }
World& Component::world() const { return object().world(); }

SceneManager& World::scenes() {
    if (!scenes_) scenes_ = system<SceneManager>();
    assert(scenes_ && "the world runs without a scene manager");
    return *scenes_;
}

Audio& World::audio() {
    if (!audio_) audio_ = system<Audio>();
    assert(audio_ && "the world runs without audio");
    return *audio_;
}

UiSystem& World::ui() {
    if (!ui_) ui_ = system<UiSystem>();
    assert(ui_ && "the world runs without a user interface");
    return *ui_;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::frame(float realSeconds) {
    assert(!inFrame_ && "World::frame is not reentrant");
    inFrame_ = true;
    // On the thread that runs the frames, which need not be the one that made the world.
    if (clock_.frame_ == 0) reserveTaskFrames();
    const float real = realSeconds > 0.0f ? std::min(realSeconds, Clock::kMaxFrameTime) : 0.0f;
    ++clock_.frame_;
    clock_.unscaledDeltaTime_ = real;
    clock_.deltaTime_ = real * clock_.timeScale_;
    clock_.time_ += clock_.deltaTime_;
    clock_.accumulator_ += clock_.deltaTime_;

    for (auto& sys : systems_) sys->input(*this);
    runPendingStarts();

    while (clock_.accumulator_ + kTimeEpsilon >= Clock::kFixedStep) {
        clock_.accumulator_ -= Clock::kFixedStep;
        fixedStep();
    }
    if (clock_.accumulator_ < 0.0) clock_.accumulator_ = 0.0;

    runPendingStarts();
    runMoment(updaters_, [](Behaviour& b) { b.onUpdate(); });
    runSequences();
    runRepeating();
    runDelayedDestroys();
    for (auto& s : systems_) s->animate(*this, clock_.deltaTime());
    runMoment(lateUpdaters_, [](Behaviour& b) { b.onLateUpdate(); });
    for (auto& s : systems_) s->render(*this);
    endOfFrame();
    inFrame_ = false;
}

void World::fixedStep() {
    clock_.inFixedStep_ = true;
    runPendingStarts();
    runMoment(fixedUpdaters_, [](Behaviour& b) { b.onFixedUpdate(); });
    for (auto& s : systems_) s->physicsStep(*this, Clock::kFixedStep);
    clock_.inFixedStep_ = false;
}

template <class Moment>
void World::runMoment(std::vector<Behaviour*>& list, Moment moment) {
    // Behaviours added during the walk wait for the next one (the list may move: index afresh);
    // removals happen at the end of the frame. One try block serves the whole walk: a failing
    // behaviour ends its own call, and the walk goes on after it.
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                Behaviour* b = list[i];
                // Heard its enable and not yet its disable: enabled, with its object active.
                assert(!b->started_ || b->enableHeard_ == b->isActiveAndEnabled());
                if (b->started_ && b->enableHeard_) moment(*b);
            }
        } catch (const MissingReference&) {
            ++i;  // ends that call quietly
        } catch (const std::exception& e) {
            reportFailure(*list[i], &e);
            ++i;
        }
    }
}

void World::reportFailure(const Behaviour& b, const std::exception* e) {
    std::fprintf(stderr, "morphcity: %s: %s\n", b.typeName().c_str(), e->what());
}

void World::queueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.push_back(&b);
}

void World::runPendingStarts() {
    // Starts queued by other starts run in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        if (!b->isActiveAndEnabled()) continue;  // stays queued until it is enabled and active
        startQueue_[i] = nullptr;
        b->startQueued_ = false;
        b->started_ = true;
        guarded([b] { b->onStart(); }, b->typeName());
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

// ---------------------------------------------------------------------------------------------
// Timed sequences

// Inline in the walk over the sequences: the call and the reloads around it cost as much as the
// resume itself.
[[gnu::always_inline]] inline void World::resume(std::size_t index) {
    const Task::Handle handle = sequences_[index].handle;
    sequences_[index].running = true;
    handle.resume();
    // The sequence may have started others, which moves the list.
    Sequence& s = sequences_[index];
    s.running = false;
    if (handle.done() || s.stop) {
        endSequence(s);
        return;
    }
    const WaitState& w = handle.promise().wait;
    s.waitFrame = clock_.frameCount();
    s.until = w.kind == WaitState::Kind::Seconds ? clock_.time() + w.seconds
                                                  : -std::numeric_limits<double>::infinity();
}

void World::startSequence(Behaviour& b, std::string_view name, Task task) {
    if (!task) return;
    if (!b.object().activeInHierarchy() || b.object().destroyPending()) return;
    sequences_.push_back(Sequence{&b, task.release()});
    sequenceNames_.push_back(name);
    ++b.sequenceCount_;
    resume(sequences_.size() - 1);
}

void World::endSequence(Sequence& s) {
    s.handle.destroy();
    s.handle = {};
    --s.owner->sequenceCount_;
    sequencesEnded_ = true;
}

void World::runSequences() {
    const std::size_t n = sequences_.size();
    const long long frame = clock_.frameCount();
    const double now = clock_.time() + kTimeEpsilon;
    // A resume reads its coroutine frame and, nearly always, its owner: both are fetched a few
    // sequences ahead, so that they arrive while the sequences before them run. (A sequence ended
    // meanwhile has a null frame, which a prefetch ignores.)
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < std::min(n, kAhead); ++i) {
        __builtin_prefetch(sequences_[i].handle.address());
        __builtin_prefetch(sequences_[i].owner);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Sequence& ahead = sequences_[i + kAhead];
            __builtin_prefetch(ahead.handle.address());
            __builtin_prefetch(ahead.owner);
        }
        const Sequence& s = sequences_[i];
        if (!s.handle || s.waitFrame >= frame) continue;
        // Removed behaviours' sequences end before their object is removed.
        assert(!s.owner->removed_);
        if (now < s.until) continue;
        resume(i);
    }
    dropEndedSequences();
}

void World::dropEndedSequences() {
    if (!sequencesEnded_) return;
    sequencesEnded_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (!sequences_[i].handle) continue;
        if (kept != i) {
            sequences_[kept] = sequences_[i];
            sequenceNames_[kept] = sequenceNames_[i];
        }
        ++kept;
    }
    sequences_.resize(kept);
    sequenceNames_.resize(kept);
}

void World::stopSequences(Behaviour& b, std::string_view name) {
    if (b.sequenceCount_ == 0) return;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        Sequence& s = sequences_[i];
        if (!s.handle || s.owner != &b || sequenceNames_[i] != name) continue;
        s.stop = true;
        if (!s.running) endSequence(s);
    }
}

void World::stopAllSequences(Behaviour& b) {
    if (b.sequenceCount_ == 0) return;
    for (Sequence& s : sequences_) {
        if (!s.handle || s.owner != &b) continue;
        s.stop = true;
        if (!s.running) endSequence(s);
    }
}

// ---------------------------------------------------------------------------------------------
// Repeating calls

void World::addRepeating(Behaviour& b, std::string_view method, float firstDelay, float period) {
    if (!b.object().activeInHierarchy() || b.object().destroyPending()) return;
    if (!b.typeInfo().method(method)) {
        std::fprintf(stderr, "morphcity: %s has no method '%.*s' to call\n", b.typeName().c_str(),
                     static_cast<int>(method.size()), method.data());
        return;
    }
    repeating_.push_back(Repeating{&b, std::string(method), clock_.time() + std::max(0.0f, firstDelay),
                                   std::max(0.0f, period)});
}

void World::cancelRepeating(Behaviour& b, std::string_view method) {
    for (auto& r : repeating_)
        if (r.owner == &b && r.method == method) r.cancelled = true;
}

bool World::isRepeating(const Behaviour& b, std::string_view method) const {
    return std::any_of(repeating_.begin(), repeating_.end(),
                       [&](const Repeating& r) { return !r.cancelled && !r.owner->removed_ && r.owner == &b && r.method == method; });
}

void World::runRepeating() {
    const std::size_t n = repeating_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Calls may add streams (and so move the vector); index afresh each time.
        int guard = 0;
        while (!repeating_[i].cancelled && !repeating_[i].owner->removed_ && clock_.time() + kTimeEpsilon >= repeating_[i].next && guard++ < 1000) {
            Behaviour* owner = repeating_[i].owner;
            // The class's own name of the method outlives the call, which may move the list.
            const MethodInfo* method = owner->typeInfo().method(repeating_[i].method);
            if (repeating_[i].period <= 0.0f)
                repeating_[i].cancelled = true;
            else
                repeating_[i].next += repeating_[i].period;
            if (method) guarded([&] { method->call(*owner, CallArg{}); }, owner->typeName(), method->name);
        }
    }
    repeating_.erase(std::remove_if(repeating_.begin(), repeating_.end(), [](const Repeating& r) { return r.cancelled; }),
                     repeating_.end());
}

// ---------------------------------------------------------------------------------------------
// Objects

Object& World::createObject(std::string name, Object* parent) {
    Object* o = new Object(*this, std::move(name));
    staging_.emplace_back(o);
    adopt(staging_, std::span<Object* const>(&o, 1));
    if (parent) o->setParent(parent, false);
    return *o;
}

void World::adopt(std::vector<std::unique_ptr<Object>>& objects, std::span<Object* const> roots) {
    const std::size_t first = liveObjects_.size();
    for (auto& o : objects) {
        o->live_ = true;
        o->id_ = nextObjectId();
        liveObjects_.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    // Emptied before any behaviour runs: a copy made from inside creation stages its own.
    objects.clear();
    for (std::size_t i = first; i < liveObjects_.size(); ++i)
        for (auto& c : liveObjects_[i]->components_) listComponent(*c);
    for (Object* r : roots) {
        if (!r->parent_) roots_.push_back(r);
        r->refreshActive(r->parent_ ? r->parent_->activeInHierarchy_ : true);
    }
    // Creation runs after every object of the batch is in place, so references resolve.
    for (Object* r : roots) createTree(*r);
}

void World::createTree(Object& o) {
    if (!o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) runComponentCreate(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) createTree(*o.children_[i]);
}

void World::runComponentCreate(Component& c) {
    if (c.created_) {
        if (c.enabled_) runEnable(c);
        return;
    }
    c.created_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        const Moments& m = c.typeInfo().moments;
        if (m.update) updaters_.push_back(b);
        if (m.fixedUpdate) fixedUpdaters_.push_back(b);
        if (m.lateUpdate) lateUpdaters_.push_back(b);
    }
    guarded([&] { c.onCreate(); }, c.typeName());
    // onCreate may have deactivated the object.
    if (c.enabled_ && c.object().activeInHierarchy()) runEnable(c);
}

void World::runEnable(Component& c) {
    if (c.enableHeard_) return;
    c.enableHeard_ = true;
    guarded([&] { c.onEnable(); }, c.typeName());
    if (auto* b = dynamic_cast<Behaviour*>(&c)) queueStart(*b);
}

void World::runDisable(Component& c) {
    if (!c.enableHeard_) return;
    c.enableHeard_ = false;
    guarded([&] { c.onDisable(); }, c.typeName());
}

void World::componentAdded(Object& o, Component& c) {
    if (o.live_) listComponent(c);
    if (o.live_ && o.activeInHierarchy_) runComponentCreate(c);
}

void World::componentEnabledChanged(Component& c) {
    Object& o = c.object();
    if (!o.live_ || !o.activeInHierarchy_ || !c.created_) return;
    if (c.enabled_)
        runEnable(c);
    else
        runDisable(c);
}

void World::objectActiveChanged(Object& o, bool wasActiveInHierarchy) {
    if (!o.live_) return;
    if (wasActiveInHierarchy == o.activeInHierarchy_) return;
    // Walk the subtree whose activity in the hierarchy changed with the object.
    // A lambda that takes itself, so that the walk holds nothing on the heap.
    const auto walk = [&](const auto& self, Object& x) -> void {
        if (o.activeInHierarchy_) {
            if (!x.activeInHierarchy_) return;
            for (std::size_t i = 0; i < x.components_.size(); ++i) runComponentCreate(*x.components_[i]);
        } else {
            if (!x.activeSelf_ && &x != &o) return;  // was inactive already
            for (std::size_t i = 0; i < x.components_.size(); ++i) {
                Component& c = *x.components_[i];
                if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                    stopAllSequences(*b);
                    for (auto& r : repeating_)
                        if (r.owner == b) r.cancelled = true;
                }
                runDisable(c);
            }
        }
        for (std::size_t i = 0; i < x.children_.size(); ++i) self(self, *x.children_[i]);
    };
    walk(walk, o);
}

Object& World::instantiate(const Object& source, Object* parent) {
    Object* root = &stageCopy(source);
    root->parent_ = nullptr;
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    root->worldPoseChanged();
    adopt(staging_, std::span<Object* const>(&root, 1));
    if (observer_) observer_->copied(*root, source);
    return *root;
}

Object& World::instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent) {
    Object* root = &stageCopy(source);
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
        root->worldPoseChanged();
    }
    // Place before creation, so that the copy's behaviours see their pose from the start.
    root->setPosition(position);
    root->setRotation(rotation);
    adopt(staging_, std::span<Object* const>(&root, 1));
    if (observer_) observer_->copied(*root, source);
    return *root;
}

// ---------------------------------------------------------------------------------------------
// Pooled template copies: a copy removed whole keeps its objects and components for the next copy
// of the same template, which sets them to the template's values again, so that behaviours meet
// what a new copy would be: new components, a new identity for handles, created and started anew.

Object& World::stageCopy(const Object& source) {
    if (Object* root = takePooledCopy(source)) return *root;
    StagedScene staged = StagedScene::copyOf(source, *this);
    Object* root = staged.roots.front();
    // Only copies of objects of the world are pooled: a template that is not yet in it has no number.
    if (source.live_) {
        CopyRecord& r = newRecord();
        r.templateId = source.id_;
        for (std::size_t i = 0; i < staged.objects.size(); ++i) {
            Object& o = *staged.objects[i];
            o.copyRoot_ = root;
            o.copyIndex_ = static_cast<std::uint32_t>(i);
            r.members.push_back(&o);
        }
        root->copy_ = &r;
    }
    for (auto& o : staged.objects) staging_.push_back(std::move(o));
    return *root;
}

void World::listTemplate(const Object& o, std::uint32_t parent) {
    const auto self = static_cast<std::uint32_t>(templateOrder_.size());
    templateOrder_.push_back(&o);
    templateParents_.push_back(parent);
    for (const Object* c : o.children_) listTemplate(*c, self);
}

Object* World::takePooledCopy(const Object& source) {
    if (!source.live_) return nullptr;
    const auto found = pool_.find(source.id_);
    if (found == pool_.end() || found->second.empty()) return nullptr;
    CopyRecord& r = *found->second.back();
    found->second.pop_back();
    templateOrder_.clear();
    templateParents_.clear();
    listTemplate(source, 0);
    // A template that has changed since the copy was made gets a new copy.
    bool same = templateOrder_.size() == r.objects.size();
    for (std::size_t i = 0; same && i < r.objects.size(); ++i) {
        const auto& from = templateOrder_[i]->components_;
        const auto& to = r.objects[i]->components_;
        same = from.size() == to.size();
        for (std::size_t k = 0; same && k < from.size(); ++k) same = from[k]->type_ == to[k]->type_;
    }
    if (!same) {
        freeRecord(r);
        return nullptr;
    }
    Object* root = r.objects.front().get();
    remap_.clear();
    for (std::size_t i = 0; i < r.objects.size(); ++i) {
        const Object& s = *templateOrder_[i];
        Object& o = *r.objects[i];
        // As the copy of a new object sets them, so that a pooled copy is the same to the bit.
        o.name_ = s.name_;
        o.tag_ = s.tag_;
        o.layer_ = s.layer_;
        o.activeSelf_ = s.activeSelf_;
        o.localPosition_ = s.localPosition_;
        o.localRotation_ = glm::normalize(s.localRotation_);
        o.localScale_ = s.localScale_;
        if (i > 0) {
            o.parent_ = r.objects[templateParents_[i]].get();
            o.parent_->children_.push_back(&o);
        }
        o.worldPoseChanged();
        for (std::size_t k = 0; k < o.components_.size(); ++k) o.components_[k]->enabled_ = s.components_[k]->enabled_;
        o.copyRoot_ = root;
        o.copyIndex_ = static_cast<std::uint32_t>(i);
        r.members.push_back(&o);
        remap_.emplace_back(&s, &o);
    }
    std::sort(remap_.begin(), remap_.end());
    const RefRemap remap = [this](Object* o) {
        const auto at = std::lower_bound(remap_.begin(), remap_.end(), o,
                                         [](const auto& entry, const Object* x) { return entry.first < x; });
        return at != remap_.end() && at->first == o ? at->second : o;
    };
    for (std::size_t i = 0; i < r.objects.size(); ++i) {
        const Object& s = *templateOrder_[i];
        const Object& o = *r.objects[i];
        for (std::size_t k = 0; k < s.components_.size(); ++k) {
            const Component& from = *s.components_[k];
            for (const auto& f : from.typeInfo().fields) f.copy(*o.components_[k], from, remap);
        }
    }
    root->copy_ = &r;
    for (auto& o : r.objects) staging_.push_back(std::move(o));
    r.objects.clear();
    return root;
}

CopyRecord& World::newRecord() {
    if (!freeRecords_.empty()) {
        CopyRecord* r = freeRecords_.back();
        freeRecords_.pop_back();
        return *r;
    }
    records_.push_back(std::make_unique<CopyRecord>());
    return *records_.back();
}

void World::freeRecord(CopyRecord& r) {
    r.templateId = 0;
    r.members.clear();
    r.objects.clear();
    r.broken = false;
    freeRecords_.push_back(&r);
}

void World::resetPooled(Object& o) {
    // What a new object is before a copy sets it; the name, pose and fields are set by the copy.
    o.parent_ = nullptr;
    o.children_.clear();
    o.activeInHierarchy_ = false;
    o.live_ = false;
    o.destroyPending_ = false;
    o.childrenDirty_ = false;
    o.worldMatrixStale_ = true;
    o.worldRotationStale_ = true;
    o.copy_ = nullptr;
    o.copyRoot_ = nullptr;
    o.renew();
}

void World::releaseRemovedObjects() {
    removedNow_.clear();
    removedIds_.clear();
    pooledNow_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->live_) {
            if (kept != i) objects_[kept] = std::move(objects_[i]);
            ++kept;
        } else {
            removedIds_.push_back(objects_[i]->id_);
            removedNow_.push_back(std::move(objects_[i]));
        }
    }
    objects_.resize(kept);
    // A copy that loses an object while it runs on is no longer the template's shape.
    for (const auto& p : removedNow_) {
        Object& o = *p;
        if (!o.copyRoot_ || o.copyRoot_ == &o || !o.copyRoot_->live_) continue;
        o.copyRoot_->copy_->broken = true;
        o.copyRoot_->copy_->members[o.copyIndex_] = nullptr;
        o.copyRoot_ = nullptr;
    }
    for (const auto& p : removedNow_) {
        CopyRecord* r = p->copy_;
        if (!r) continue;
        bool whole = !r->broken;
        for (Object* m : r->members) {
            if (!m) {
                whole = false;
            } else if (m->live_) {  // moved out of the copy and still running
                whole = false;
                m->copyRoot_ = nullptr;
            } else {
                for (const auto& c : m->components_) whole = whole && c->type_->renew;
            }
        }
        if (whole) {
            r->objects.resize(r->members.size());
            pooledNow_.push_back(r);
        } else {
            // Its removed objects are freed below; the record serves another copy.
            for (Object* m : r->members)
                if (m) m->copyRoot_ = nullptr;
            p->copy_ = nullptr;
            freeRecord(*r);
        }
    }
    for (auto& p : removedNow_) {
        if (!p->copyRoot_) continue;
        CopyRecord* r = p->copyRoot_->copy_;
        r->objects[p->copyIndex_] = std::move(p);
    }
    for (CopyRecord* r : pooledNow_) {
        for (auto& o : r->objects) resetPooled(*o);
        r->members.clear();
        pool_[r->templateId].push_back(r);
    }
    // The copies of a removed template wait for nothing.
    if (!pool_.empty()) {
        for (const unsigned long long id : removedIds_) {
            const auto found = pool_.find(id);
            if (found == pool_.end()) continue;
            for (CopyRecord* r : found->second) freeRecord(*r);
            pool_.erase(found);
        }
    }
    // Frees the rest in creation order.
    removedNow_.clear();
}

void World::clearPool() {
    for (auto& [id, copies] : pool_)
        for (CopyRecord* r : copies) freeRecord(*r);
    pool_.clear();
}

void World::destroy(Object& object, float delay) {
    if (object.destroyPending_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(&object), clock_.time() + delay});
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(Ref<Object>(&object));
}

void World::runDelayedDestroys() {
    for (auto& d : delayedDestroys_) {
        Object* o = d.object.get();
        if (o && clock_.time() + kTimeEpsilon >= d.at) {
            destroy(*o);
            d.object = nullptr;
        }
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.object; }),
                           delayedDestroys_.end());
}

void World::removeObject(Object& o) {
    if (!o.live_) return;
    // From here on its behaviours can start no sequence or repeating call that would outlive them.
    o.destroyPending_ = true;
    // Children first leave with their parent, last first, so that each leaves from the back.
    while (!o.children_.empty()) {
        Object* c = o.children_.back();
        if (c->live_)
            removeObject(*c);  // leaves from the back
        else
            o.children_.pop_back();  // removed earlier in this pass
    }
    if (observer_) observer_->removing(o);
    if (o.activeInHierarchy_) {
        for (auto& c : o.components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopAllSequences(*b);
            runDisable(*c);
        }
    }
    for (auto& c : o.components_) {
        // The sweep drops its sequences, repeating calls and queue entries.
        c->removed_ = true;
        if (c->created_) guarded([&] { c->onDestroy(); }, c->typeName());
        c->life_.reset();
    }
    // Leaving from the back costs nothing; from elsewhere the list is compacted once by the sweep.
    if (Object* parent = o.parent_) {
        if (parent->children_.back() == &o) {
            parent->children_.pop_back();
        } else if (!parent->childrenDirty_) {
            parent->childrenDirty_ = true;
            dirtyParents_.push_back(parent);
        }
    } else if (!roots_.empty() && roots_.back() == &o) {
        roots_.pop_back();
    } else {
        rootsDirty_ = true;
    }
    o.parent_ = nullptr;
    o.worldPoseChanged();
    o.life_.reset();
    o.live_ = false;
    removedAny_ = true;
    liveStale_ = true;
    componentsRemoved();
}

void World::endOfFrame() {
    if (observer_) observer_->frameEnding();
    // Destructions asked for during removal (from onDisable or onDestroy) run in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Empty for objects already removed with a parent earlier in the queue.
        if (Object* o = destroyQueue_[i].get()) removeObject(*o);
    }
    destroyQueue_.clear();
    sweep();
    for (auto& s : systems_) s->endOfFrame(*this);
}

void World::sweep() {
    if (removedAny_) {
        const auto removed = [](const Behaviour* b) { return !b || b->removed_; };
        for (Sequence& s : sequences_)
            if (s.handle && s.owner->removed_) endSequence(s);
        std::erase_if(repeating_, [&](const Repeating& r) { return removed(r.owner); });
        std::erase_if(updaters_, removed);
        std::erase_if(fixedUpdaters_, removed);
        std::erase_if(lateUpdaters_, removed);
        std::erase_if(startQueue_, removed);
        for (Object* parent : dirtyParents_) {
            // A parent removed later in the pass emptied its own list already.
            std::erase_if(parent->children_, [](const Object* c) { return !c->live_; });
            parent->childrenDirty_ = false;
        }
        dirtyParents_.clear();
        if (rootsDirty_) std::erase_if(roots_, [](const Object* r) { return !r->live_; });
        rootsDirty_ = false;
        // Frees the removed objects, now that nothing lists them.
        dropRemovedObjects();
        dropRemovedFromLists();
        releaseRemovedObjects();
        dropEndedSequences();
        removedAny_ = false;
    }
}

void World::destroyAllObjects() {
    while (!roots_.empty()) removeObject(*roots_.back());
    sweep();
    clearPool();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    repeating_.clear();
}

void World::rootChanged(Object& o, bool isRoot) {
    if (isRoot)
        roots_.push_back(&o);
    else
        std::erase(roots_, &o);
}

void World::replaceScene(StagedScene staged, int buildIndex, const std::string& name) {
    destroyAllObjects();
    for (auto& s : systems_) s->sceneChanging(*this);
    clock_.sceneLoadTime_ = clock_.time_;
    trace_.emit("scene_loaded", {{"index", buildIndex}, {"name", name}});
    adopt(staged.objects, staged.roots);
    for (auto& s : systems_) s->sceneLoaded(*this);
}

Object* World::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* World::findObject(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        Object* o = findPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (const auto& o : objects_)
        if (o->live_ && o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
    return nullptr;
}

const std::vector<Object*>& World::allObjects() const {
    if (liveStale_) dropRemovedObjects();
    return liveObjects_;
}

void World::dropRemovedObjects() const {
    liveStale_ = false;
    std::erase_if(liveObjects_, [](const Object* o) { return !o->live_; });
}

// ---------------------------------------------------------------------------------------------
// Services

void World::openAddress(Address a) {
    const std::string& url = settings_.address(a);
    trace_.emit("address_opened", {{"url", url}});
    if (url.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "morphcity: refusing to open a non-https address\n");
        return;
    }
    host_->openUrl(url);
}

void World::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    trace_.emit("quit");
    host_->quit();
}

void World::setKeepScreenOn(bool on) {
    trace_.emit("keep_screen_on", {{"on", on}});
    host_->setKeepScreenOn(on);
}

void World::adsInitialise(bool consent) {
    trace_.emit("ads_initialise", {{"consent", consent}});
    ads_->initialise(consent);
}

void World::adsShowRewardedVideo(int placement) {
    trace_.emit("ads_show_rewarded_video", {{"placement", placement}});
    ads_->showRewardedVideo(placement);
}

void World::deliverReward() {
    trace_.emit("ads_reward");
    ui().deliverReward();
}

void World::analyticsInitialise() {
    trace_.emit("analytics_initialise");
    analytics_->initialise();
}

void World::log(const std::string& line) {
    if (trace_.enabled()) trace_.emit("log", {{"line", line}});
    if (logSink) logSink(line);
}

}  // namespace mc
