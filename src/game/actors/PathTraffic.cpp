/*
 * Looks up a traffic path's node by index and returns its position.
 */
#include "game/actors/PathTraffic.h"

namespace mc::game {

void PathTraffic::describe(ClassBuilder<PathTraffic>& c) { c.field("nodes", &PathTraffic::nodes); }

Vec3 PathTraffic::GetNodePos(int id) { return need(nodes, id).position(); }

}  // namespace mc::game
