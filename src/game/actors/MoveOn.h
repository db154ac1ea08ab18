#pragma once
// A body that moves from waypoint to waypoint of a Tr path, looping, turning towards the waypoint
// ahead; particles that hit it bump it forward and up over an invisible step.
#include "game/actors/Tr.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class RigidBody;
}

namespace mc::game {

class MoveOn : public Behaviour {
public:
    static void describe(ClassBuilder<MoveOn>& c);

    /// The path followed.
    Ref<Tr> pathtofollow;
    /// The waypoint being moved to (the scene may set the first one).
    int currentwaypointid = 0;
    /// Speed, world units per second.
    float speed = 0.0f;
    /// Turning rate: interpolation factor per second towards the waypoint.
    float rotationspeed = 5.0f;

    /// Finds its own rigid body.
    void onStart() override;
    /// Moves towards the waypoint without passing it, turns, and counts the waypoint when it was
    /// within reach before the move.
    void onUpdate() override;
    /// The bump: up by 50 units a second for this step, a push of 525 N forward, and an invisible
    /// cube just below it for 0.5 s.
    void onParticleHit(Object& system) override;

private:
    float reachdistance = 1.0f;  // a waypoint is reached within this distance, world units
    Ref<RigidBody> rb;           // its own rigid body, found at start
};

}  // namespace mc::game
