#pragma once
// A model of content/models drawn as its parts at its object's transform, posed by the clip
// players of its object and of its object's children.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/draw/GroundShadowCaster.h"
#include "platform/draw/PosedModel.h"

namespace mc {

/// Draws model `model`. Its pose: the clip of the clip player on the same object, then the clips of
/// the clip players on its direct children laid over it (only the channels those clips animate, as
/// the wings' "wingswalk"). A clip that ended without looping holds its last pose.
///
/// A part is drawn when it and every part above it are visible. A part is visible as the model
/// file says, unless the renderer's object has a direct child named like the part: then the part
/// shows exactly while that child is active (so a scene shows the wings by activating "Wings").
/// `setPartVisible` decides over both.
///
/// A soft shadow lies on the ground below it, an ellipse over the posed parts' extent, darkest
/// while it stands on the ground and gone from `GroundShadowCaster::kFadeHeight` above it.
class ModelRenderer : public Component {
  public:
    static void describe(ClassBuilder<ModelRenderer>& c);

    std::string model;                     ///< content/models/<model>.json
    bool hidden = false;                   ///< draws nothing while true
    std::vector<std::string> shownParts;   ///< parts shown whatever the file and children say
    std::vector<std::string> hiddenParts;  ///< parts not shown whatever the file and children say
    bool shadow = true;                    ///< casts its soft shadow on the ground
    float shadowScale = 1.0f;              ///< the shadow's size against the posed parts' extent

    /// Shows or hides part `name` (with what lies below it) from now on.
    void setPartVisible(std::string_view name, bool on);

    /// The clip `player` shows now, remembering one that ended so that its last pose holds; empty
    /// for the rest pose. `time` is set to the seconds into it. Called by the render walk.
    const std::string& shownClip(const ClipPlayer& player, float& time);
    /// Where its shadow last found the ground. Used by the render walk.
    GroundShadowCaster& shadowCaster() { return shadowCaster_; }
    /// Its parts as last drawn. Used by the render walk.
    PosedModel& posedModel() { return posed_; }

  private:
    struct Held {
        Ref<const ClipPlayer> player;
        std::string clip;
    };
    std::vector<Held> held_;
    GroundShadowCaster shadowCaster_;
    PosedModel posed_;
};

}  // namespace mc
