/*
 * Adds the drawing components to the global type registry, each under its class name as a string.
 * Lookups by those names can succeed only after this has run.
 */
#include "platform/draw/RegisterDraw.h"

#include "platform/draw/Environment.h"
#include "platform/draw/FollowCanvas.h"
#include "platform/draw/Light.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/draw/ModelRenderer.h"
#include "platform/draw/TextMesh.h"

namespace mc {

void registerDrawComponents() {
    auto& r = TypeRegistry::global();
    r.add<MeshRenderer>("MeshRenderer");
    r.add<ModelRenderer>("ModelRenderer");
    r.add<LineRenderer>("LineRenderer");
    r.add<TextMesh>("TextMesh");
    r.add<Light>("Light");
    r.add<Environment>("Environment");
    r.add<FollowCanvas>("FollowCanvas");
}

}  // namespace mc
