/*
 * Wires the clock and trace together, keeps the component lists up to date and runs component
 * methods by name. A bound call resolves its target and component first, then goes through the
 * same guarded path as a direct call.
 */
#include "platform/core/Stage.h"

#include <cstdio>

#include "platform/core/Ref.h"

namespace mc {

Stage::Stage(std::string contentDir) : contentDir_(std::move(contentDir)) {
    // The trace and the clock callback hold pointers into this Stage, so it must stay at one
    // address.
    trace_.clock_ = &clock_;
    trace_.inFrame_ = [this] { return inFrame_; };
    clock_.onScaleChanged = [this](float scale) { trace_.emit("clock_scale", {{"scale", scale}}); };
}

Stage::~Stage() = default;

// The counter is shared by the whole process, so a slot number means the same in every Stage.
std::size_t Stage::nextListSlot() {
    static std::size_t next = 0;
    return next++;
}

void Stage::listComponent(Component& c) {
    for (const auto& list : lists_)
        if (list) list->add(c);
}

void Stage::dropRemovedFromLists() const {
    listsStale_ = false;
    for (const auto& list : lists_)
        if (list) list->dropRemoved();
}

void Stage::reportFailure(std::string_view what, std::string_view method, const std::exception& e) {
    if (method.empty())
        std::fprintf(stderr, "morphcity: %.*s: %s\n", static_cast<int>(what.size()), what.data(), e.what());
    else
        std::fprintf(stderr, "morphcity: %.*s.%.*s: %s\n", static_cast<int>(what.size()), what.data(),
                     static_cast<int>(method.size()), method.data(), e.what());
}

// True means the method was found; false means nothing was called.
bool Stage::call(Component& component, std::string_view method, const CallArg& arg) {
    const MethodInfo* m = component.typeInfo().method(method);
    if (!m) return false;
    guarded([&] { m->call(component, arg); }, component.typeName(), method);
    return true;
}

void Stage::call(const Call& binding) {
    Object* target = binding.target.get();
    if (!target) return;
    Component* c = target->getByName(binding.component);
    if (!c) return;
    call(*c, binding.method, binding.arg);
}

}  // namespace mc
