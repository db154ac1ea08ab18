#include "platform/model/Pose.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace mc {
namespace {

// The two keys around `t` and how far between them it lies (0 at the first, 1 at the second).
template <class Key>
void bracket(const std::vector<Key>& keys, float t, const Key*& a, const Key*& b, float& f) {
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin()) {
        a = b = &keys.front();
        f = 0.0f;
    } else if (next == keys.end()) {
        a = b = &keys.back();
        f = 0.0f;
    } else {
        b = &*next;
        a = &*(next - 1);
        f = (t - a->time) / (b->time - a->time);
    }
}

Vec3 samplePosition(const std::vector<PositionKey>& keys, float t) {
    const PositionKey* a = nullptr;
    const PositionKey* b = nullptr;
    float f = 0.0f;
    bracket(keys, t, a, b, f);
    return glm::mix(a->value, b->value, f);
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float t) {
    const RotationKey* a = nullptr;
    const RotationKey* b = nullptr;
    float f = 0.0f;
    bracket(keys, t, a, b, f);
    return slerpClamped(a->value, b->value, f);
}

// Half the extent of a unit primitive along each model axis, once `m` has placed it. The round
// shapes are measured exactly, so a spinning wheel keeps its height.
Vec3 halfExtent(Primitive p, const Mat4& m) {
    Vec3 h{0.0f};
    for (int i = 0; i < 3; ++i) {
        const Vec3 row{m[0][i], m[1][i], m[2][i]};
        switch (p) {
            case Primitive::Box:
                h[i] = 0.5f * (std::abs(row.x) + std::abs(row.y) + std::abs(row.z));
                break;
            case Primitive::Sphere:
                h[i] = 0.5f * glm::length(row);
                break;
            case Primitive::Cylinder:
                h[i] = std::abs(row.y) + 0.5f * std::sqrt(row.x * row.x + row.z * row.z);
                break;
            case Primitive::Capsule:
                h[i] = 0.5f * std::abs(row.y) + 0.5f * glm::length(row);
                break;
            case Primitive::Plane:
                h[i] = 5.0f * (std::abs(row.x) + std::abs(row.z));
                break;
        }
    }
    return h;
}

}  // namespace

Pose restPose(const Model& model) {
    Pose pose(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        pose[i] = {model.parts[i].position, model.parts[i].rotation};
    return pose;
}

float clipTime(const Clip& clip, float seconds) {
    if (!clip.loop) return std::clamp(seconds, 0.0f, clip.length);
    float t = std::fmod(seconds, clip.length);
    if (t < 0.0f) t += clip.length;
    return t;
}

void samplePose(const Model& model, const Clip& clip, float seconds, Pose& out) {
    out.resize(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        out[i] = {model.parts[i].position, model.parts[i].rotation};
    applyClip(model, clip, seconds, out, 1.0f);
}

bool samplePose(const Model& model, std::string_view clipName, float seconds, Pose& out) {
    if (const Clip* clip = model.findClip(clipName)) {
        samplePose(model, *clip, seconds, out);
        return true;
    }
    out = restPose(model);
    return false;
}

void applyClip([[maybe_unused]] const Model& model, const Clip& clip, float seconds, Pose& pose,
               float weight) {
    assert(pose.size() == model.parts.size() && "the pose belongs to another model");
    const float t = clipTime(clip, seconds);
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (const PartTrack& track : clip.tracks) {
        PartPose& p = pose[static_cast<std::size_t>(track.part)];
        if (!track.position.empty()) p.position = glm::mix(p.position, samplePosition(track.position, t), w);
        if (track.rotation.empty()) continue;
        // At full weight the sample replaces the rotation: blending would give it back (up to its sign,
        // the same turn) for the cost of a second slerp.
        const Quat sampled = sampleRotation(track.rotation, t);
        p.rotation = w >= 1.0f ? sampled : slerpClamped(p.rotation, sampled, w);
    }
}

void poseMatrices(const Model& model, const Pose& pose, std::vector<PartMatrices>& out) {
    assert(pose.size() == model.parts.size() && "the pose belongs to another model");
    out.resize(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // The rotation with the position as its last column: the translation times the rotation.
        Mat4 local = glm::mat4_cast(pose[i].rotation);
        local[3] = Vec4(pose[i].position, 1.0f);
        out[i].node =
            part.parent < 0 ? local : placementProduct(out[static_cast<std::size_t>(part.parent)].node, local);
        out[i].shape = glm::scale(out[i].node, part.scale);
    }
}

Bounds poseBounds(const Model& model, const Pose& pose) {
    std::vector<PartMatrices> m;
    poseMatrices(model, pose, m);
    Bounds b;
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        if (!model.parts[i].primitive) continue;
        const Vec3 centre = Vec3(m[i].shape[3]);
        const Vec3 half = halfExtent(*model.parts[i].primitive, m[i].shape);
        if (b.empty) {
            b.min = centre - half;
            b.max = centre + half;
            b.empty = false;
        } else {
            b.min = glm::min(b.min, centre - half);
            b.max = glm::max(b.max, centre + half);
        }
    }
    return b;
}

}  // namespace mc
