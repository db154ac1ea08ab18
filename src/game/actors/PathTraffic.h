#pragma once
// A path of waypoints (nodes) for traffic agents, in driving order.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class PathTraffic : public Behaviour {
public:
    static void describe(ClassBuilder<PathTraffic>& c);

    /// The path's nodes in driving order.
    std::vector<Ref<Object>> nodes;

    /// World position of node `id`; a node out of range or missing ends the caller's call quietly.
    Vec3 GetNodePos(int id);
};

}  // namespace mc::game
