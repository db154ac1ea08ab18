#pragma once
// One unit primitive drawn at its object's transform (scale included), with a colour.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/draw/GroundShadowCaster.h"
#include "platform/render/RenderList.h"

namespace mc {

/// The primitive's name in scenes: "box", "sphere", "capsule", "cylinder" or "plane".
std::string_view primitiveName(Primitive p);

/// Primitives are written by name in scenes; a wrong name is an error naming the choices.
template <>
struct FieldCodec<Primitive> {
    static constexpr const char* kName = "primitive";
    static std::optional<std::string> read(Primitive& out, const nlohmann::json& v, const PathResolver&);
    static nlohmann::json write(const Primitive& p) { return std::string(primitiveName(p)); }
    static void copy(Primitive& d, const Primitive& s, const RefRemap&) { d = s; }
};

/// A coloured primitive on its object. Drawn while enabled, not hidden and its object active.
/// On an object moved by a dynamic `RigidBody` (a crate, a barrel) it casts a soft ground shadow
/// as a model does (see `ModelRenderer`), unless `shadow` is off (bullets and shells); the fixed
/// city casts none.
class MeshRenderer : public Component {
  public:
    static void describe(ClassBuilder<MeshRenderer>& c);

    Primitive primitive = Primitive::Box;  ///< the unit shape (see `Primitive` for sizes)
    Color color{0.8f, 0.8f, 0.8f, 1.0f};   ///< lit base colour; alpha below 1 blends
    Color emissive{0.0f};                  ///< rgb added unlit
    bool hidden = false;                   ///< draws nothing while true (the object stays as it is)
    Vec2 windows{0.0f};  ///< a box's four sides show a grid of windows: world width and height of one cell; 0 for none
    Color windowColor{0.55f, 0.65f, 0.75f, 1.0f};  ///< glass by day; lit windows glow by the scene's `Environment.windowGlow`
    bool shadow = true;  ///< casts its soft shadow on the ground while a dynamic rigid body moves it

    /// Where its shadow last found the ground. Used by the render walk.
    GroundShadowCaster& shadowCaster() { return shadowCaster_; }

  private:
    GroundShadowCaster shadowCaster_;
};

}  // namespace mc
