#pragma once
// What a behaviour hears when a collision between solid colliders begins.
#include "platform/core/Math.h"

namespace mc {

class Collider;
class Object;

/// One side's view of a collision that began in the last physics step.
struct Collision {
    Collider* collider = nullptr;  ///< the other collider (valid during the call)
    Object* object = nullptr;      ///< the other collider's object (valid during the call)
    Vec3 point{0.0f};              ///< world point of the deepest contact
    Vec3 normal{0.0f};             ///< unit, from the other collider towards this object
};

}  // namespace mc
