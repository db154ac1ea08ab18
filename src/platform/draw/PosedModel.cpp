#include "platform/draw/PosedModel.h"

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
    const bool changed = repose || visible != visible_;
    if (repose) {
        pose_ = rest_;
        for (const Layer& layer : layers)
            if (layer.clip) applyClip(model, *layer.clip, layer.seconds, pose_);
        poseMatrices(model, pose_, matrices_);
        layers_ = layers;
    }
    if (changed) {
        visible_ = visible;
        drawn_.clear();
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (std::size_t i = 0; i < model.parts.size(); ++i) {
            const ModelPart& part = model.parts[i];
            if (!part.primitive || !visible_[i]) continue;
            drawn_.push_back(static_cast<int>(i));
            include(matrices_[i].shape, *part.primitive, lo, hi);
        }
        bounds_ = {lo, hi, drawn_.empty()};
        posed_ = true;
    }
    const bool moved = toWorld != toWorld_;
    toWorld_ = toWorld;
    if (changed || moved) {
        // Likely to change again next frame: placed straight into the list, not kept.
        placed_ = false;
        place(out);
        return;
    }
    if (!placed_) {
        items_.clear();
        place(items_);
        placed_ = true;
    }
    out.insert(out.end(), items_.begin(), items_.end());
}

void PosedModel::place(std::vector<MeshItem>& out) const {
    for (const int i : drawn_) {
        const auto part = static_cast<std::size_t>(i);
        out.push_back({*model_->parts[part].primitive, placementProduct(toWorld_, matrices_[part].shape),
                       model_->parts[part].color, Color(0.0f)});
    }
}

}  // namespace mc
