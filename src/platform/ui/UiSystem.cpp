/*
 * Finds what lies under a pointer and turns presses and releases into button clicks and binding
 * calls. Each frame `input` feeds touches and mouse buttons to `press`, which hit-tests and
 * remembers the object by pointer id, and to `release`, which looks that object up again and
 * clicks it if the pointer is still inside. Bindings run from copies, one list per nesting level,
 * so a call may click another button or change the original list. `sceneLoaded` sizes those copies
 * ahead of play, and `sceneChanging` drops the remembered presses.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Stage.h"
#include "platform/input/Input.h"

namespace mc {

namespace {

/// True when `o` carries an enabled image that takes pointers.
bool takesPointers(const Object& o) {
    for (const auto& c : o.components())
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->enabled() && image->raycastTarget)
            return true;
    return false;
}

// Finds the nearest canvas, starting with `o` itself. `root` is written only when one is found, so
// the caller must initialise it.
Canvas* canvasOf(const Object& o, const Object** root) {
    for (const Object* x = &o; x; x = x->parent()) {
        if (auto* c = x->get<Canvas>()) {
            *root = x;
            return c;
        }
    }
    return nullptr;
}

}  // namespace

// A screen 1080 pixels high gives 1.5. `rectOf` does not use this factor: it divides by the
// reference height of the object's own canvas.
float UiSystem::scale() const {
    return static_cast<float>(world_.input().screenHeight()) / 720.0f;
}

ScreenRect UiSystem::rectOf(const Object& o) const {
    const Input& in = world_.input();
    const ScreenRect screen{0, 0, static_cast<float>(in.screenWidth()),
                            static_cast<float>(in.screenHeight())};
    // Ends the recursion: a canvas, nested or not, and an object without a parent both cover the
    // whole screen.
    if (o.get<Canvas>() || !o.parent()) return screen;
    const ScreenRect parent = rectOf(*o.parent());
    const UiRect* r = o.get<UiRect>();
    // An object without a UiRect passes its parent's rectangle on, so it can group children
    // without affecting their layout.
    if (!r) return parent;
    const Object* root = nullptr;
    const Canvas* canvas = canvasOf(o, &root);
    const float k = static_cast<float>(in.screenHeight()) / (canvas ? canvas->referenceHeight : 720.0f);
    // Stretching ignores anchor, pivot and size. The offset is taken from both sides, hence twice
    // from the extent: with k = 1, an 800 by 600 parent and offset (10, 20) give 780 by 560.
    if (r->stretch) {
        return {parent.x + r->offset.x * k, parent.y + r->offset.y * k, parent.w - 2 * r->offset.x * k,
                parent.h - 2 * r->offset.y * k};
    }
    const Vec2 size = r->size * k;
    // With k = 1, a 1280 by 720 parent at the origin, anchor and pivot (1, 0), offset (-20, 20)
    // and size 100 by 100, `at` is (1260, 20) and the corner lands at (1160, 20).
    const Vec2 at = Vec2(parent.x, parent.y) + r->anchor * Vec2(parent.w, parent.h) + r->offset * k;
    return {at.x - r->pivot.x * size.x, at.y - r->pivot.y * size.y, size.x, size.y};
}

Object* UiSystem::graphicAt(Vec2 p) const {
    // The drawing order: canvases by sort order (ties in object order), each depth-first in child
    // order, a nested canvas on its own. The last graphic drawn under the point is on top.
    std::vector<std::pair<int, Object*>>& canvases = canvases_;
    canvases.clear();
    for (const Canvas* c : world_.findAll<Canvas>()) {
        Object* o = &c->object();
        // An object's first canvas decides (the world lists every one, in creation order).
        if (!o->activeInHierarchy() || o->get<Canvas>() != c) continue;
        // The walk below never enters a nested canvas from its parent, so leaving a disabled
        // canvas out here also leaves out everything under it.
        if (c->enabled()) canvases.emplace_back(c->sortOrder, o);
    }
    // A stable insertion sort: the canvases are few, and it needs no buffer of its own.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        const auto item = canvases[i];
        std::size_t k = i;
        // The strict comparison keeps canvases of equal order in the order found. `item` is a copy
        // because the shift overwrites its slot.
        for (; k > 0 && canvases[k - 1].first > item.first; --k) canvases[k] = canvases[k - 1];
        canvases[k] = item;
    }
    Object* top = nullptr;
    std::vector<Object*>& stack = stack_;
    for (const auto& [order, root] : canvases) {
        stack.assign(1, root);
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            // Inactive objects never reach the stack, so activity needs no test here. Each later
            // match replaces the earlier one, which leaves the last drawn.
            if (takesPointers(*o) && rectOf(*o).contains(p)) top = o;
            const auto& children = o->children();
            // Pushed in reverse so that the first child is popped first: for children A and B, A
            // and its whole subtree are visited before B, and B wins where they overlap.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->activeInHierarchy() && !(*it)->get<Canvas>()) stack.push_back(*it);
        }
    }
    return top;
}

Object* UiSystem::hit(Vec2 p) const {
    // Climbing lets a picture inside a button press that button. Disabled buttons and events are
    // passed over and the climb goes on.
    for (Object* o = graphicAt(p); o; o = o->parent()) {
        const auto* b = o->get<Button>();
        const auto* e = o->get<PointerEvents>();
        const bool button = b && b->isActiveAndEnabled();
        const bool events = e && e->isActiveAndEnabled();
        if (!button && !events) continue;
        // A button that cannot be pressed still takes the pointer.
        return events || b->interactable ? o : nullptr;
    }
    return nullptr;
}

bool UiSystem::pointerDown(Object& o) {
    if (!o.activeInHierarchy()) return false;
    bool any = false;
    if (auto* b = o.get<Button>(); b && b->isActiveAndEnabled() && b->interactable) {
        b->pressed_ = true;
        any = true;
    }
    if (auto* e = o.get<PointerEvents>(); e && e->isActiveAndEnabled()) {
        runBindings(e->onDown);
        any = true;
    }
    return any;
}

bool UiSystem::pointerUp(Object& o) {
    bool any = false;
    // Unlike in `pointerDown`, the button's state is not asked: one disabled while held must still
    // lose its pressed look.
    if (auto* b = o.get<Button>()) {
        b->pressed_ = false;
        any = true;
    }
    if (auto* e = o.get<PointerEvents>(); e && e->isActiveAndEnabled()) {
        runBindings(e->onUp);
        any = true;
    }
    return any;
}

bool UiSystem::click(Object& o) {
    auto* b = o.get<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    b->pressed_ = false;
    Audio::of(world_).playInterfaceSound(b->sound);
    runBindings(b->onClick);
    return true;
}

void UiSystem::deliverReward() {
    // Copied: the calls may add or remove objects.
    const std::vector<RewardEvents*> listeners = world_.findAll<RewardEvents>();
    for (auto* r : listeners) {
        // Asked at each listener's turn, so one switched off by an earlier binding is skipped.
        if (!r->isActiveAndEnabled()) continue;
        runBindings(r->onRewarded);
    }
}

void UiSystem::BindingCopy::assign(const Call& from) {
    call.target = from.target;
    call.component = from.component;
    call.method = from.method;
    // Keeps string memory across changes of argument kind. Text over text is assigned in place;
    // text over another kind first takes back the spare string; another kind over text parks the
    // string in `spareText` before the assignment would destroy it.
    auto* text = std::get_if<std::string>(&call.arg);
    if (const auto* fromText = std::get_if<std::string>(&from.arg)) {
        if (!text) text = &call.arg.emplace<std::string>(std::move(spareText));
        *text = *fromText;
        return;
    }
    if (text) spareText = std::move(*text);
    call.arg = from.arg;
}

void UiSystem::BindingCopy::release() {
    // Only the object references are dropped. Strings stay, so that the next `assign` can reuse
    // their memory.
    call.target = {};
    if (std::holds_alternative<Ref<Object>>(call.arg)) call.arg = std::monostate{};
}

// Each level's list sits behind its own pointer, so adding a deeper level does not move the list
// an outer run is still going through. The result may be longer than `calls`, with leftovers past
// its end, so a run must count by `calls.size()`.
std::vector<UiSystem::BindingCopy>& UiSystem::copyForRun(std::size_t level, const std::vector<Call>& calls) {
    while (bindingRuns_.size() <= level) bindingRuns_.push_back(std::make_unique<std::vector<BindingCopy>>());
    // Never shortened: a shorter list would free the strings of the copies past its end.
    std::vector<BindingCopy>& run = *bindingRuns_[level];
    if (run.size() < calls.size()) run.resize(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) run[i].assign(calls[i]);
    return run;
}

void UiSystem::runBindings(const std::vector<Call>& calls) {
    if (calls.empty()) return;
    // Copied: an operation may change the bindings (or load a scene) while they run.
    const std::size_t n = calls.size();
    std::vector<BindingCopy>& run = copyForRun(running_, calls);
    // Raised after the copy, so a click made by one of these calls copies into the next level: the
    // outer run uses list 0, the nested one list 1. The guard below lowers the count again even
    // when a call throws.
    ++running_;
    struct Level {
        std::size_t& running;
        ~Level() { --running; }
    } level{running_};
    for (std::size_t i = 0; i < n; ++i) {
        world_.call(run[i].call);
        run[i].release();
    }
}

void UiSystem::sceneLoaded(Stage& stage) {
    // Every list of the scene copied once into the next free level (the first, outside a click)
    // leaves it room for any of them.
    const auto prime = [&](const std::vector<Call>& calls) {
        for (BindingCopy& b : copyForRun(running_, calls)) b.release();
    };
    for (const Button* b : stage.findAll<Button>()) prime(b->onClick);
    for (const PointerEvents* e : stage.findAll<PointerEvents>()) {
        prime(e->onDown);
        prime(e->onUp);
    }
    for (const RewardEvents* r : stage.findAll<RewardEvents>()) prime(r->onRewarded);
}

void UiSystem::press(int pointer, Vec2 p) {
    Object* o = hit(p);
    if (!o) return;
    const auto it =
        std::find_if(pressed_.begin(), pressed_.end(), [&](const auto& p) { return p.first == pointer; });
    if (it != pressed_.end()) {
        it->second = o;
    } else {
        // Recorded before `pointerDown` runs any binding: if a binding changes the scene,
        // `sceneChanging` can then clear this entry too.
        pressed_.emplace_back(pointer, o);
    }
    pointerDown(*o);
}

void UiSystem::release(int pointer, Vec2 p) {
    const auto it =
        std::find_if(pressed_.begin(), pressed_.end(), [&](const auto& p) { return p.first == pointer; });
    if (it == pressed_.end()) return;
    Object* o = it->second.get();
    // Erased before any binding runs, because bindings can lead to changes in `pressed_` that
    // would invalidate `it`.
    pressed_.erase(it);
    if (!o) return;
    pointerUp(*o);
    // A pointer dragged off the object gets its up event but no click. Activity is asked after
    // that event, since its bindings may have hidden the object.
    if (o->activeInHierarchy() && rectOf(*o).contains(p)) click(*o);
}

void UiSystem::sceneChanging(Stage&) {
    // A finger still down across the change finds no entry when it lifts, so its release does
    // nothing.
    pressed_.clear();
}

void UiSystem::input(Stage&) {
    const Input& in = world_.input();
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began) press(t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(t.fingerId, t.position);
    }
    for (int b = 0; b < 3; ++b) {
        // Down is handled before up, so a button pressed and released within one frame still
        // clicks.
        if (in.mouseButtonDown(b)) press(-1 - b, in.mousePosition());
        if (in.mouseButtonUp(b)) release(-1 - b, in.mousePosition());
    }
}

}  // namespace mc
