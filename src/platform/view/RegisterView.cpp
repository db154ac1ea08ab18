/*
 * Puts the view component into the global registry under "Camera".
 */
#include "platform/view/RegisterView.h"

#include "platform/core/Reflection.h"
#include "platform/view/Camera.h"

namespace mc {

void registerViewComponents() { TypeRegistry::global().add<Camera>("Camera"); }

}  // namespace mc
