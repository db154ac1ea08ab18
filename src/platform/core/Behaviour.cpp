#include "platform/core/Behaviour.h"

#include <cstdio>

#include "platform/core/Reflection.h"
#include "platform/world/World.h"

namespace mc {

void Behaviour::startSequence(std::string_view name) {
    const SequenceInfo* s = typeInfo().sequence(name);
    if (!s) {
        std::fprintf(stderr, "morphcity: %s has no timed sequence '%.*s'\n", typeName().c_str(),
                     static_cast<int>(name.size()), name.data());
        return;
    }
    world().startSequence(*this, std::string(name), s->make(*this));
}

void Behaviour::startSequence(Task task) { world().startSequence(*this, std::string(), std::move(task)); }

void Behaviour::stopSequences(std::string_view name) { world().stopSequences(*this, name); }

void Behaviour::stopAllSequences() { world().stopAllSequences(*this); }

void Behaviour::repeat(std::string_view method, float firstDelay, float period) {
    world().addRepeating(*this, method, firstDelay, period);
}

void Behaviour::callLater(std::string_view method, float delay) { world().addRepeating(*this, method, delay, 0.0f); }

void Behaviour::cancelRepeating(std::string_view method) { world().cancelRepeating(*this, method); }

bool Behaviour::isRepeating(std::string_view method) const { return object().world().isRepeating(*this, method); }

Clock& Behaviour::clock() const { return world().clock(); }

Input& Behaviour::input() const { return world().input(); }

}  // namespace mc
