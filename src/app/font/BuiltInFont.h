#pragma once
// The game's font as the build baked it (tools/fontbake writes its definition into the build
// folder), so that the game bakes nothing at start.
#include "app/font/FontAtlas.h"

namespace mc::app {

/// A copy of the atlas the build baked from `kDefaultFontPath`.
FontAtlas builtInFontAtlas();

}  // namespace mc::app
