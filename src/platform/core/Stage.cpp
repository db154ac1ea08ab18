#include "platform/core/Stage.h"

#include <cstdio>

#include "platform/core/Ref.h"

namespace mc {

Stage::Stage(std::string contentDir) : contentDir_(std::move(contentDir)) {
    trace_.clock_ = &clock_;
    trace_.inFrame_ = [this] { return inFrame_; };
    clock_.onScaleChanged = [this](float scale) { trace_.emit("clock_scale", {{"scale", scale}}); };
}

Stage::~Stage() = default;

void Stage::guarded(const std::function<void()>& fn, std::string_view what) {
    try {
        fn();
    } catch (const MissingReference&) {
        // A missing reference ends the call quietly; the next frame runs normally.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morphcity: %.*s: %s\n", static_cast<int>(what.size()), what.data(), e.what());
    }
}

bool Stage::call(Component& component, std::string_view method, const CallArg& arg) {
    const MethodInfo* m = component.typeInfo().method(method);
    if (!m) return false;
    guarded([&] { m->call(component, arg); }, component.typeName() + "." + std::string(method));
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
