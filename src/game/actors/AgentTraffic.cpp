#include "game/actors/AgentTraffic.h"

namespace mc::game {

void AgentTraffic::describe(ClassBuilder<AgentTraffic>& c) {
    c.field("path", &AgentTraffic::path)
        .field("reachDistance", &AgentTraffic::reachDistance)
        .field("drawGizmos", &AgentTraffic::drawGizmos)
        .field("speed", &AgentTraffic::speed)
        .field("rotSpeed", &AgentTraffic::rotSpeed);
}

}  // namespace mc::game
