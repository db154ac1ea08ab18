/*
 * Hands a component's class name, switch changes and activity checks on to its type, object and
 * stage; object_ and type_ start null and must be linked first.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Stage.h"

namespace mc {

Component::~Component() = default;

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    object_->stage().componentEnabledChanged(*this);
}

Stage& Component::stage() const { return object_->stage(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

}  // namespace mc
