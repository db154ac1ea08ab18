/*
 * Forwards timed sequences and repeating calls to the stage, passing this behaviour along so that
 * the stage knows whose they are.
 */
#include "platform/core/Behaviour.h"

#include <cstdio>

#include "platform/core/Reflection.h"
#include "platform/core/Stage.h"

namespace mc {

void Behaviour::startSequence(std::string_view name) {
    const SequenceInfo* s = typeInfo().sequence(name);
    if (!s) {
        // A string_view need not end in a null character, so its length is passed with the text.
        std::fprintf(stderr, "morphcity: %s has no timed sequence '%.*s'\n", typeName().c_str(),
                     static_cast<int>(name.size()), name.data());
        return;
    }
    stage().startSequence(*this, s->name, s->make(*this));
}

// The sequence is registered with an empty name, so stopping by a sequence's own name does not
// reach it.
void Behaviour::startSequence(Task task) { stage().startSequence(*this, {}, std::move(task)); }

void Behaviour::stopSequences(std::string_view name) { stage().stopSequences(*this, name); }

void Behaviour::stopAllSequences() { stage().stopAllSequences(*this); }

void Behaviour::repeat(std::string_view method, float firstDelay, float period) {
    stage().addRepeating(*this, method, firstDelay, period);
}

// A period of 0 stands for a single call, so delayed and repeating calls share one registration
// and one way to cancel.
void Behaviour::callLater(std::string_view method, float delay) { stage().addRepeating(*this, method, delay, 0.0f); }

void Behaviour::cancelRepeating(std::string_view method) { stage().cancelRepeating(*this, method); }

bool Behaviour::isRepeating(std::string_view method) const { return stage().isRepeating(*this, method); }

Clock& Behaviour::clock() const { return stage().clock(); }

Input& Behaviour::input() const { return stage().input(); }

}  // namespace mc
