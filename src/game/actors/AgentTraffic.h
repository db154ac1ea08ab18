#pragma once
// Moves its object (a vehicle or a walking enemy) from node to node of the path of the player's
// current form, looping.
#include <vector>

#include "game/actors/PathTraffic.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class AgentTraffic : public Behaviour {
public:
    static void describe(ClassBuilder<AgentTraffic>& c);

    /// One path per player form (0 lion, 1 robot, 2 car).
    std::vector<Ref<PathTraffic>> path;
    /// A node is reached when the squared distance to it is at most this value.
    float reachDistance = 1.0f;
    /// Draw the guide line to the current node.
    bool drawGizmos = false;
    /// Driving speed, world units per second.
    float speed = 5.0f;
    /// Turning rate: interpolation factor per second towards the node's heading.
    float rotSpeed = 10.0f;

private:
    int currentNodeID = 0;  // the node being driven to
};

}  // namespace mc::game
