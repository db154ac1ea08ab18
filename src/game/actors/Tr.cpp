/*
 * Hands the path's colour and waypoint list to the class builder under their field names.
 */
#include "game/actors/Tr.h"

namespace mc::game {

void Tr::describe(ClassBuilder<Tr>& c) { c.field("rayColor", &Tr::rayColor).field("path_objs", &Tr::path_objs); }

}  // namespace mc::game
