#pragma once
// A model: a hierarchy of coloured unit primitives, and the clips that animate it by keyframes.
//
// Parts are stored flat, parents before their children, so a pose is one entry per part and a
// single pass from the front builds every part's transform. A part's `scale` sizes its own
// primitive only; its children are placed in the part's unscaled frame, which lets a joint be a
// part of its own (a pivot without a shape) and keeps non-uniform sizes from shearing children.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace mc {

/// One part of a model, in its parent's frame.
struct ModelPart {
    std::string name;                       ///< unique in the model
    std::optional<Primitive> primitive;     ///< the unit shape drawn; empty: a pivot without a shape
    Vec3 position{0.0f};                    ///< local position, model units
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< local rotation (read as Euler degrees, z then x then y)
    Vec3 scale{1.0f};                       ///< size of this part's primitive; not passed to children
    Color color{1.0f, 1.0f, 1.0f, 1.0f};    ///< RGBA 0..1
    bool visible = true;                    ///< shown when the model is first placed
    int parent = -1;                        ///< index into `Model::parts`, always lower; -1 for a root
};

/// A keyframe of a local position.
struct PositionKey {
    float time = 0.0f;  ///< seconds from the clip's start
    Vec3 value{0.0f};
};

/// A keyframe of a local rotation.
struct RotationKey {
    float time = 0.0f;  ///< seconds from the clip's start
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

/// What a clip does to one part; an empty channel leaves that channel at rest.
struct PartTrack {
    int part = 0;                       ///< index into `Model::parts`
    std::vector<PositionKey> position;  ///< times strictly increasing, within the clip's length
    std::vector<RotationKey> rotation;  ///< times strictly increasing, within the clip's length
};

/// A named animation of a model.
struct Clip {
    std::string name;               ///< unique in the model, case-sensitive
    float length = 1.0f;            ///< seconds, greater than 0
    bool loop = false;              ///< wraps at the end; otherwise holds its last pose
    std::vector<PartTrack> tracks;  ///< at most one per part
};

/// A model read from content/models; plain data, copyable.
struct Model {
    std::string file;              ///< the file it was read from
    std::vector<ModelPart> parts;  ///< parents before children
    std::vector<Clip> clips;

    /// Index of the part called `name`, or -1.
    int findPart(std::string_view name) const;
    /// The clip called `name` (owned by the model), or null.
    const Clip* findClip(std::string_view name) const;
    /// Length in seconds of the clip called `name`; 0 when the model has none.
    float clipLength(std::string_view name) const;
    /// True when part `part` is `ancestor` or lies below it.
    bool isBelow(int part, int ancestor) const;
};

}  // namespace mc
