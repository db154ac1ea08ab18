#pragma once
// Moves its object (a vehicle or a walking enemy) from node to node of the path of the player's
// current form, looping. After a change of form the agent drives on to the same node number of
// the new form's path, or to its first node when that path is shorter.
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
    /// A node is reached when the squared distance to it is at most this value (world units²).
    float reachDistance = 1.0f;
    /// Draw the guide line to the current node (authoring tools only).
    bool drawGizmos = false;
    /// Driving speed, world units per second.
    float speed = 5.0f;
    /// Turning rate: interpolation factor per second towards the node's heading.
    float rotSpeed = 10.0f;

    /// Drives one frame's way towards the current node, or moves on to the next node when it is
    /// reached (without moving in that frame).
    void onUpdate() override;

    /// Advances to the next node of the current form's path, back to 0 after its last.
    void ChangeDestNode();

    /// The node being driven to.
    int currentNode() const { return currentNodeID; }

private:
    int currentNodeID = 0;  // the node being driven to
};

}  // namespace mc::game
