/*
 * Moves an object along the path chosen by `MainmenuScript::MorvikINT`; each frame either drives
 * and turns it towards the current node or, once near enough, lets `ChangeDestNode` pick the next.
 */
#include "game/actors/AgentTraffic.h"

#include "platform/core/Clock.h"

#include "game/frontend/MainmenuScript.h"

namespace mc::game {

void AgentTraffic::describe(ClassBuilder<AgentTraffic>& c) {
    c.field("path", &AgentTraffic::path)
        .field("reachDistance", &AgentTraffic::reachDistance)
        .field("drawGizmos", &AgentTraffic::drawGizmos)
        .field("speed", &AgentTraffic::speed)
        .field("rotSpeed", &AgentTraffic::rotSpeed);
}

void AgentTraffic::onUpdate() {
    PathTraffic& route = need(path, MainmenuScript::MorvikINT);
    // A node number carried over from a longer path of another form starts this one again.
    if (currentNodeID >= static_cast<int>(route.nodes.size())) currentNodeID = 0;
    Object& self = object();
    const Vec3 d = route.GetNodePos(currentNodeID) - self.position();
    // Both sides are squared: a `reachDistance` of 4 means within 2 units.
    if (glm::dot(d, d) <= reachDistance) {
        ChangeDestNode();
        return;
    }
    const Vec3 u = glm::normalize(d);
    self.translate(u * speed * clock().deltaTime(), Space::World);
    // Turns by a share of the remaining angle: 10 per second at 1/60 s is a sixth per frame, so
    // the turn eases out.
    self.setRotation(slerpClamped(self.rotation(), lookRotation(u), rotSpeed * clock().deltaTime()));
}

void AgentTraffic::ChangeDestNode() {
    const PathTraffic& route = need(path, MainmenuScript::MorvikINT);
    ++currentNodeID;
    if (currentNodeID >= static_cast<int>(route.nodes.size())) currentNodeID = 0;
}

}  // namespace mc::game
