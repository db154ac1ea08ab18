#pragma once
// A path of waypoints for MoveOn walkers. The waypoints are stored with the scene, in order
// (usually the path object's children); the path draws nothing in play.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Tr : public Behaviour {
public:
    static void describe(ClassBuilder<Tr>& c);

    /// Colour of the path's guides in authoring tools (r, g, b, a).
    Color rayColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// The waypoints in order.
    std::vector<Ref<Object>> path_objs;
};

}  // namespace mc::game
