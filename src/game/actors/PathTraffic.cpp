#include "game/actors/PathTraffic.h"

namespace mc::game {

void PathTraffic::describe(ClassBuilder<PathTraffic>& c) { c.field("nodes", &PathTraffic::nodes); }

}  // namespace mc::game
