#pragma once
// Registration of this folder's component classes.

namespace mc {

/// Registers `Camera` with the type registry (once; again is harmless).
void registerViewComponents();

}  // namespace mc
