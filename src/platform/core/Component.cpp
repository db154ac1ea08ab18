#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/world/World.h"

namespace mc {

Component::~Component() = default;

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    object_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

}  // namespace mc
