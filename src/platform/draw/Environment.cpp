/*
 * Registers the lighting, fog and sky settings by name in the class's reflection data, the field
 * list that copying a staged object walks to carry values over.
 */
#include "platform/draw/Environment.h"

namespace mc {

void Environment::describe(ClassBuilder<Environment>& c) {
    c.field("ambient", &Environment::ambient)
        .field("fog", &Environment::fog)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd)
        .field("fogColor", &Environment::fogColor)
        .field("skyTop", &Environment::skyTop)
        .field("skyHorizon", &Environment::skyHorizon)
        .field("skyGround", &Environment::skyGround)
        .field("windowGlow", &Environment::windowGlow);
}

}  // namespace mc
