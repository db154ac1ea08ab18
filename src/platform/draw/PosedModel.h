#pragma once
// A model renderer's parts as last drawn, kept from frame to frame: a pose is worked out again
// only when a clip's time or the clips shown change, the parts' places in the world only when the
// pose, the parts shown or the object's placement change.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/model/Model.h"
#include "platform/model/Pose.h"
#include "platform/render/RenderList.h"

namespace mc {

class ModelLibrary;
class Object;

/// The posed parts of one model renderer. Holds the model it was last given (borrowed from the
/// model cache, which outlives every renderer).
class PosedModel {
  public:
    /// A clip laid over the pose, `seconds` since its start; the first lays its channels over the rest
    /// pose, the later ones theirs over the result. A null clip lays nothing.
    struct Layer {
        const Clip* clip = nullptr;  ///< the model's own (borrowed)
        float seconds = 0.0f;        ///< since the clip's start
        /// The same clip at the same time: the same pose.
        bool operator==(const Layer&) const = default;
    };

    /// True when it holds the model that `library` read as `name`.
    bool holds(const ModelLibrary& library, const std::string& name) const {
        return model_ && library_ == &library && name_ == name;
    }
    /// Starts over with `model`, which `library` read as `name`.
    void setModel(const ModelLibrary& library, const std::string& name, const Model& model);
    /// The model it holds; call only while it holds one.
    const Model& model() const { return *model_; }

    /// The model's clip called `name` (null for none), looked up again only when the name that layer
    /// number `layer` asks for changes.
    const Clip* clip(std::size_t layer, const std::string& name);
    /// The model's part named like `child` (-1 for none), looked up again only when the child at
    /// place `i` among the object's children or its name changes.
    int partOf(std::size_t i, const Object& child);

    /// Poses the parts by `layers`, keeps the shaped ones with `visible[i]` set (one flag per part)
    /// and places them by `toWorld`; their mesh items are appended to `out`.
    void draw(const std::vector<Layer>& layers, const std::vector<char>& visible, const Mat4& toWorld,
              std::vector<MeshItem>& out);
    /// The box round the parts drawn last, in model space; empty when none has a shape.
    const Bounds& bounds() const { return bounds_; }

  private:
    /// Works out `nodes_` for `layers`: afresh when the clips differ from those of the last
    /// pose, else only the parts those clips move.
    void pose(const std::vector<Layer>& layers);
    /// Finds the parts that the clips of `layers` move, and starts the pose over at rest.
    void plan(const std::vector<Layer>& layers);
    /// Appends the mesh items of the drawn parts placed by `toWorld_` to `out`; with `measure`,
    /// sets `bounds_` round them too.
    void place(std::vector<MeshItem>& out, bool measure);

    struct Child {
        const Object* object = nullptr;
        std::string name;
        int part = -1;
    };
    struct Named {
        std::string name;
        const Clip* clip = nullptr;  // null too when the model has no clip of that name
        bool looked = false;
    };

    const ModelLibrary* library_ = nullptr;
    std::string name_;
    const Model* model_ = nullptr;
    Pose rest_;
    Pose pose_;
    std::vector<Mat4> nodes_;  // each part's frame in model space, as `PartMatrices::node`
    // What the clips of `layers_` move: the parts their tracks animate (one flag per part, and
    // as a list), and those with everything below them (a flag per part, and as a list, parents
    // first).
    std::vector<char> animates_;
    std::vector<int> animated_;
    std::vector<char> moves_;
    std::vector<int> moving_;
    std::vector<ClipCursor> cursors_;  // one per layer, kept while its clip stays
    std::vector<Layer> layers_;    // what posed `nodes_`
    std::vector<char> visible_;    // what chose `drawn_`
    std::vector<int> drawn_;       // the shaped, visible parts, in part order
    Mat4 toWorld_{1.0f};           // the placement of the last draw
    std::vector<MeshItem> items_;  // the drawn parts in the world
    Bounds bounds_;
    bool posed_ = false;  // `nodes_` and `drawn_` hold for `layers_` and `visible_`
    bool placed_ = false;  // `items_` hold for `toWorld_` and the pose
    std::vector<Named> clips_;
    std::vector<Child> children_;
};

}  // namespace mc
