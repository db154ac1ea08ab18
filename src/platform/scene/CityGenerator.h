#pragma once
// Expands a city description in a scene file into the objects a hand-written city would hold.
//
// In a scene, in place of an object:
//   {"generate": "city", "name": "City", "seed": 7, "time": "dusk", "palette": "brick",
//    "height": [6, 30], "density": 0.6, "parks": 0.2, "trees": 6, "furniture": 0.5}
//
//   name       the root object's name (default "City")
//   seed       whole number 0..2147483647 (required): the same seed always gives the same city
//   time       "day" (default), "dusk", "night", "dawn" or "overcast": the sun, sky, fog, ambient
//              light, how brightly windows glow, and whether the street lamps are lit
//   palette    the facade colours: "concrete" (default), "brick", "pastel", "glass", "sandstone"
//   height     [lowest, highest] building height in metres, 3..60 (default [6, 24])
//   density    0..1 (default 0.5): how many lots of a block are built on, and how finely blocks split
//   parks      0..1 (default 0.15): the share of the sixteen blocks that are parks; at least one
//              park is always one of the four blocks at the centre crossing, at most six in all
//   trees      whole number 0..16 (default 5): trees per park
//   furniture  0..1 (default 0.5): how many lamps, benches, bins and hydrants line the kerbs
//
// What stays the same in every city: streets 10 units wide and 120 long along x = -30, 0, 30 and
// z = -30, 0, 30 (the start is the centre crossing), sixteen 20 × 20 blocks between and beyond
// them, and walls (`<name>/Edge`) past the outer streets. Streets and pavements carry no colliders; each building is one box collider inside its
// block's building line, 2.5 units in from the kerb. Every park (`<name>/Parks/ParkN`) carries a
// trigger box tagged "Grass", five units high. Object names are fixed by their place in the grid,
// so paths stay stable from seed to seed. The city holds primitives, the sun (`<name>/Sun`) and the
// sky (`<name>/Sky`) only; a level adds its behaviours and models itself.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace mc {

/// The city that `spec` describes, as one object in scene-file form (root, children, components);
/// or a DataError naming `file`, the object path (`where`, then the city's name) and the field.
Result<nlohmann::json> generateCity(const nlohmann::json& spec, const std::string& file, const std::string& where);

}  // namespace mc
