#include "platform/model/Pose.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace mc {
namespace {

// The index of the first key after `t` (the keys' count when there is none), as `std::upper_bound`
// finds it; `hint`, the index found for a time a little earlier, and the index after it are tried
// first.
template <class Key>
std::uint32_t keyAfter(const std::vector<Key>& keys, float t, std::uint32_t hint) {
    const auto n = static_cast<std::uint32_t>(keys.size());
    // `i` is the answer when no key before it lies after `t` and the key at `i` does.
    auto fits = [&](std::uint32_t i) { return (i == 0 || !(t < keys[i - 1].time)) && (i == n || t < keys[i].time); };
    if (hint <= n && fits(hint)) return hint;
    if (hint < n && fits(hint + 1)) return hint + 1;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<std::uint32_t>(next - keys.begin());
}

// The two keys around `t`, the index of the first after it being `next`, and how far between them
// it lies (0 at the first, 1 at the second).
template <class Key>
void bracket(const std::vector<Key>& keys, float t, std::uint32_t next, const Key*& a, const Key*& b, float& f) {
    if (next == 0) {
        a = b = &keys.front();
        f = 0.0f;
    } else if (next == keys.size()) {
        a = b = &keys.back();
        f = 0.0f;
    } else {
        b = &keys[next];
        a = &keys[next - 1];
        f = (t - a->time) / (b->time - a->time);
    }
}

Vec3 samplePosition(const std::vector<PositionKey>& keys, float t, std::uint32_t& hint) {
    const PositionKey* a = nullptr;
    const PositionKey* b = nullptr;
    float f = 0.0f;
    hint = keyAfter(keys, t, hint);
    bracket(keys, t, hint, a, b, f);
    return glm::mix(a->value, b->value, f);
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float t, std::uint32_t& hint) {
    const RotationKey* a = nullptr;
    const RotationKey* b = nullptr;
    float f = 0.0f;
    hint = keyAfter(keys, t, hint);
    bracket(keys, t, hint, a, b, f);
    return slerpClamped(a->value, b->value, f);
}

// Lays `clip` at time `t` (inside the clip) over `pose` by weight `w`; `hints` holds two key
// indices per track, kept for the next call, or is null to search every key afresh.
void layClip(const Clip& clip, float t, float w, Pose& pose, std::uint32_t* hints) {
    // A hint past every key of any track: the search starts afresh.
    constexpr std::uint32_t kNoHint = ~0u;
    for (const PartTrack& track : clip.tracks) {
        PartPose& p = pose[static_cast<std::size_t>(track.part)];
        std::uint32_t fresh[2] = {kNoHint, kNoHint};
        std::uint32_t* hint = hints ? hints : fresh;
        if (hints) hints += 2;
        if (!track.position.empty()) p.position = glm::mix(p.position, samplePosition(track.position, t, hint[0]), w);
        if (track.rotation.empty()) continue;
        // At full weight the sample replaces the rotation: blending would give it back (up to its sign,
        // the same turn) for the cost of a second slerp.
        const Quat sampled = sampleRotation(track.rotation, t, hint[1]);
        p.rotation = w >= 1.0f ? sampled : slerpClamped(p.rotation, sampled, w);
    }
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
    layClip(clip, clipTime(clip, seconds), std::clamp(weight, 0.0f, 1.0f), pose, nullptr);
}

void applyClip([[maybe_unused]] const Model& model, const Clip& clip, float seconds, Pose& pose,
               ClipCursor& cursor) {
    assert(pose.size() == model.parts.size() && "the pose belongs to another model");
    // Zeros are as good a start as any: a wrong hint only costs the search.
    cursor.keys.resize(2 * clip.tracks.size());
    layClip(clip, clipTime(clip, seconds), 1.0f, pose, cursor.keys.data());
}

void poseMatrices(const Model& model, const Pose& pose, std::vector<PartMatrices>& out) {
    assert(pose.size() == model.parts.size() && "the pose belongs to another model");
    out.resize(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        const Mat4* parent = part.parent < 0 ? nullptr : &out[static_cast<std::size_t>(part.parent)].node;
        out[i].node = nodeMatrix(localMatrix(pose[i]), parent);
        out[i].shape = shapeMatrix(part, out[i].node);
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
