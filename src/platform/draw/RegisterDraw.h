#pragma once
// Registration of the drawing components with the type registry.

namespace mc {

/// Registers MeshRenderer, ModelRenderer, LineRenderer, TextMesh, Light and Environment (once;
/// again is harmless).
void registerDrawComponents();

}  // namespace mc
