/*
 * Exposes the light's two settings, colour and intensity, to reflection.
 */
#include "platform/draw/Light.h"

namespace mc {

void Light::describe(ClassBuilder<Light>& c) {
    c.field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace mc
