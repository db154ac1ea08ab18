#pragma once
// What the two enemies with health bars share: the damage by the tag of the hitting object, and
// the death clip.
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace mc::game {

/// Lowers `bar` for a hit by `hitter`: "Fire" takes `perHit`, "Cool" empties the bar, "playerpunch"
/// takes `perHit` + 0.5, each deactivating `hitter`; any other tag does nothing. Single-precision
/// arithmetic; the bar clamps the result into 0..1, so a hit larger than what is left gives 0.
void takeTaggedHit(Image& bar, float perHit, Object& hitter);

/// On `enemy`'s own clip player: plays "death", stops "idle" and "run".
void playDeath(Object& enemy);

}  // namespace mc::game
