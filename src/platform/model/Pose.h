#pragma once
// Sampling clips into poses, and turning a pose into the matrices a renderer or a collider needs.
//
// Between two keys a position is interpolated linearly and a rotation by the shorter slerp; before
// the first key the first value holds, after the last key the last. A looping clip wraps its time
// at its length, any other clip holds its last pose. Parts a clip does not animate keep their rest
// pose (`samplePose`) or whatever the pose already held (`applyClip`, for layering, e.g. wings).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/model/Model.h"

namespace mc {

/// One part's local transform in a pose.
struct PartPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A local transform per part, indexed like `Model::parts`.
using Pose = std::vector<PartPose>;

/// Model-space matrices of one part.
struct PartMatrices {
    Mat4 node{1.0f};   ///< the part's frame (its children hang here), without its size
    Mat4 shape{1.0f};  ///< the unit primitive to model space, its size included
};

/// An axis-aligned box in model space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;  ///< nothing with a shape was measured
};

/// The pose of the model's parts at rest.
Pose restPose(const Model& model);
/// The time inside `clip` that `seconds` since its start reaches: wrapped for a loop, else clamped to
/// 0..length.
float clipTime(const Clip& clip, float seconds);
/// Writes the pose of `clip` at `seconds` since its start into `out` (resized to the parts); unanimated parts
/// rest.
void samplePose(const Model& model, const Clip& clip, float seconds, Pose& out);
/// As above by clip name; false, with the rest pose in `out`, when the model has no such clip.
bool samplePose(const Model& model, std::string_view clipName, float seconds, Pose& out);
/// Lays the channels that `clip` animates over `pose`, blended by `weight` 0..1; other channels stay.
void applyClip(const Model& model, const Clip& clip, float seconds, Pose& pose, float weight = 1.0f);

/// Where the last sampling of one clip found its keys: per track, the index of the first position
/// key and of the first rotation key after the time sampled. A clip played on samples the same
/// keys or the next ones, which are tried before any search.
struct ClipCursor {
    std::vector<std::uint32_t> keys;  ///< two per track, in track order; sized by the first use
};
/// As `applyClip` at full weight, with the same result, starting each key search where `cursor`
/// (kept with this clip between calls) says the last one ended.
void applyClip(const Model& model, const Clip& clip, float seconds, Pose& pose, ClipCursor& cursor);
/// `a * b` for two placements (matrices whose last row is 0 0 0 1): the terms that are always 0
/// are left out, so the result is the same for a quarter less work.
inline Mat4 placementProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    r[0] = a[0] * b[0][0] + a[1] * b[0][1] + a[2] * b[0][2];
    r[1] = a[0] * b[1][0] + a[1] * b[1][1] + a[2] * b[1][2];
    r[2] = a[0] * b[2][0] + a[1] * b[2][1] + a[2] * b[2][2];
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}
/// A part's local matrix in `p`: its rotation, with its position as the last column (the
/// translation times the rotation).
inline Mat4 localMatrix(const PartPose& p) {
    Mat4 local = glm::mat4_cast(p.rotation);
    local[3] = Vec4(p.position, 1.0f);
    return local;
}
/// The frame of a part (where its children hang) from its local matrix and its parent's frame
/// (null for a root).
inline Mat4 nodeMatrix(const Mat4& local, const Mat4* parentNode) {
    return parentNode ? placementProduct(*parentNode, local) : local;
}
/// The unit primitive of `part` to model space, from the part's frame `node`: its size included.
inline Mat4 shapeMatrix(const ModelPart& part, const Mat4& node) {
    Mat4 shape;
    shape[0] = node[0] * part.scale.x;
    shape[1] = node[1] * part.scale.y;
    shape[2] = node[2] * part.scale.z;
    shape[3] = node[3];
    return shape;
}
/// Each part's model-space matrices for `pose` (one entry per part) into `out`.
void poseMatrices(const Model& model, const Pose& pose, std::vector<PartMatrices>& out);
/// The box around every shaped part in `pose` (hidden ones included), for colliders and framing.
Bounds poseBounds(const Model& model, const Pose& pose);

}  // namespace mc
