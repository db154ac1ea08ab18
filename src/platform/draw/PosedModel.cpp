#include "platform/draw/PosedModel.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/Object.h"

namespace mc {

namespace {

// Grows `lo`..`hi` by the box around a unit primitive placed by `m`.
void include(const Mat4& m, Primitive p, Vec3& lo, Vec3& hi) {
    const Vec3 h = primitiveHalfExtent(p);
    const Vec3 reach = glm::abs(Vec3(m[0])) * h.x + glm::abs(Vec3(m[1])) * h.y + glm::abs(Vec3(m[2])) * h.z;
    lo = glm::min(lo, Vec3(m[3]) - reach);
    hi = glm::max(hi, Vec3(m[3]) + reach);
}

}  // namespace

void PosedModel::setModel(const ModelLibrary& library, const std::string& name, const Model& model) {
    library_ = &library;
    name_ = name;
    model_ = &model;
    rest_ = restPose(model);
    pose_ = rest_;
    posed_ = placed_ = false;
    clips_.clear();
    children_.clear();
}

const Clip* PosedModel::clip(std::size_t layer, const std::string& name) {
    if (name.empty()) return nullptr;
    if (layer >= clips_.size()) clips_.resize(layer + 1);
    Named& n = clips_[layer];
    if (!n.looked || n.name != name) {
        n.name = name;
        n.clip = model_->findClip(name);
        n.looked = true;
    }
    return n.clip;
}

int PosedModel::partOf(std::size_t i, const Object& child) {
    if (i >= children_.size()) children_.resize(i + 1);
    Child& c = children_[i];
    if (c.object != &child || c.name != child.name()) {
        c.object = &child;
        c.name = child.name();
        c.part = model_->findPart(c.name);
    }
    return c.part;
}

void PosedModel::draw(const std::vector<Layer>& layers, const std::vector<char>& visible, const Mat4& toWorld,
                      std::vector<MeshItem>& out) {
    assert(model_ && visible.size() == model_->parts.size() && "one flag per part of the model held");
    const Model& model = *model_;
    const bool repose = !posed_ || layers != layers_;
    const bool reshow = !posed_ || visible != visible_;
    if (repose) pose(layers);
    if (reshow) {
        visible_ = visible;
        drawn_.clear();
        for (std::size_t i = 0; i < model.parts.size(); ++i)
            if (model.parts[i].primitive && visible_[i]) drawn_.push_back(static_cast<int>(i));
    }
    posed_ = true;
    const bool changed = repose || reshow;
    const bool moved = toWorld != toWorld_;
    toWorld_ = toWorld;
    if (changed || moved) {
        // Likely to change again next frame: placed straight into the list, not kept.
        placed_ = false;
        place(out, changed);
        return;
    }
    if (!placed_) {
        items_.clear();
        place(items_, false);
        placed_ = true;
    }
    out.insert(out.end(), items_.begin(), items_.end());
}

void PosedModel::pose(const std::vector<Layer>& layers) {
    const Model& model = *model_;
    auto sameClip = [](const Layer& a, const Layer& b) { return a.clip == b.clip; };
    const bool replan =
        !posed_ || !std::equal(layers.begin(), layers.end(), layers_.begin(), layers_.end(), sameClip);
    if (replan) {
        plan(layers);
    } else {
        for (const int i : animated_) pose_[static_cast<std::size_t>(i)] = rest_[static_cast<std::size_t>(i)];
    }
    for (std::size_t k = 0; k < layers.size(); ++k)
        if (layers[k].clip) applyClip(model, *layers[k].clip, layers[k].seconds, pose_, cursors_[k]);
    // The parts the clips leave alone rest, as does everything above them: their frames stand
    // from the last full pose. The same products as `poseMatrices`, so the same bits.
    auto posePart = [&](std::size_t i) {
        const int parent = model.parts[i].parent;
        nodes_[i] = nodeMatrix(localMatrix(pose_[i]),
                               parent < 0 ? nullptr : &nodes_[static_cast<std::size_t>(parent)]);
    };
    if (replan) {
        nodes_.resize(model.parts.size());
        for (std::size_t i = 0; i < model.parts.size(); ++i) posePart(i);
    } else {
        for (const int i : moving_) posePart(static_cast<std::size_t>(i));
    }
    layers_ = layers;
}

void PosedModel::plan(const std::vector<Layer>& layers) {
    const Model& model = *model_;
    pose_ = rest_;
    animates_.assign(model.parts.size(), 0);
    for (const Layer& layer : layers)
        if (layer.clip)
            for (const PartTrack& track : layer.clip->tracks)
                if (!track.position.empty() || !track.rotation.empty())
                    animates_[static_cast<std::size_t>(track.part)] = 1;
    animated_.clear();
    moving_.clear();
    // A part moves when a clip animates it or its parent moves; parents come first.
    moves_.assign(model.parts.size(), 0);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const int parent = model.parts[i].parent;
        moves_[i] = animates_[i] || (parent >= 0 && moves_[static_cast<std::size_t>(parent)]);
        if (animates_[i]) animated_.push_back(static_cast<int>(i));
        if (moves_[i]) moving_.push_back(static_cast<int>(i));
    }
    // A cursor left from another clip only costs its first search.
    cursors_.resize(layers.size());
}

void PosedModel::place(std::vector<MeshItem>& out, bool measure) {
    const std::size_t needed = out.size() + drawn_.size();
    // Grown by doubling, as `push_back` would: a list filled model by model is not copied once per model.
    if (needed > out.capacity()) out.reserve(std::max(needed, 2 * out.capacity()));
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const int i : drawn_) {
        const ModelPart& part = model_->parts[static_cast<std::size_t>(i)];
        // The size is applied here, not kept: a part's frame is all a pose needs to keep.
        const Mat4 shape = shapeMatrix(part, nodes_[static_cast<std::size_t>(i)]);
        if (measure) include(shape, *part.primitive, lo, hi);
        MeshItem& item = out.emplace_back();
        item.primitive = *part.primitive;
        item.model = placementProduct(toWorld_, shape);
        item.color = part.color;
        item.emissive = Color(0.0f);
    }
    if (measure) bounds_ = {lo, hi, drawn_.empty()};
}

}  // namespace mc
