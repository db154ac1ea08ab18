#pragma once
// The walk from a world's scene to one frame's RenderList.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw/PosedModel.h"
#include "platform/model/ModelLibrary.h"
#include "platform/render/RenderList.h"

namespace mc {

class PhysicsWorld;
class Stage;
class Object;
class Component;
class Canvas;
class ModelRenderer;
class ScreenElement;
struct TypeInfo;

/// Fills render lists from a world. Keeps its scratch buffers between frames; one per world.
class RenderListBuilder {
  public:
    /// A builder drawing the models of `models` (borrowed: the world's one model cache).
    explicit RenderListBuilder(ModelLibrary& models);

    /// Replaces the items of `out` with what `world` shows now: every drawn camera (lowest depth
    /// first, ties in creation order), light, ambient and fog, then meshes, posed model parts,
    /// lines, texts and particles of active objects in creation order, then the screen elements (by
    /// their z) and the canvases (by sort order, each depth-first) as user-interface draws. Models
    /// and bodies moved by physics add their ground shadows.
    void build(Stage& world, RenderList& out);

    /// The models it draws.
    ModelLibrary& models() { return models_; }

  private:
    /// What the builder draws of a component, as bits: the kinds of component it is.
    std::uint32_t kindOf(const Component& c);
    /// The first component of `o` of any of the kinds in `kind`, or null.
    Component* firstOfKind(const Object& o, std::uint32_t kind);
    /// True when `o` is moved by an enabled rigid body that is not kinematic.
    bool movedByPhysics(const Object& o);
    /// Empties `out`, keeping the storage of its lines and texts for this frame's.
    void recycle(RenderList& out);
    void addModel(Object& o, ModelRenderer& r, RenderList& out);
    void addScreenElements(Stage& world, RenderList& out);
    void addCanvases(Stage& world, RenderList& out);

    ModelLibrary& models_;
    std::vector<std::string> reported_;  // model names whose load failure was reported
    std::vector<PosedModel::Layer> layers_;
    std::vector<char> visible_;
    // Storage given back by the last frame's list, handed out again in the same order, so that
    // each line and text of a steady frame gets its own storage back.
    template <class T>
    struct Spare {
        std::vector<T> kept;
        std::size_t next = 0;
        void reset() {
            kept.clear();
            next = 0;
        }
        void give(T&& t) { kept.push_back(std::move(t)); }
        T take() { return next < kept.size() ? std::move(kept[next++]) : T{}; }
        template <class Source>
        T take(const Source& from) {
            T t = take();
            t.assign(from.begin(), from.end());
            return t;
        }
    };
    Spare<std::vector<Vec3>> points_;
    // Particle lists given back, taken from the top: the batches of a frame can be fewer than the
    // last one's, and the storage of the others waits here rather than going.
    std::vector<std::vector<Vec3>> particlePoints_;
    Spare<std::string> strings_;
    std::vector<Object*> objects_;
    // The kinds of each component class met so far: the walk asks each class once, not each
    // component every frame.
    std::unordered_map<const TypeInfo*, std::uint32_t> kinds_;
    // In front of it, the classes met last, by the class's address: most lookups end here.
    struct KnownKind {
        const TypeInfo* type = nullptr;
        std::uint32_t kind = 0;
    };
    std::array<KnownKind, 64> recent_{};
    std::vector<std::pair<float, const ScreenElement*>> elements_;
    std::vector<std::pair<const Canvas*, Object*>> canvases_;
    std::vector<Object*> stack_;
    const PhysicsWorld* physics_ = nullptr;  // the world's, for the shadows' ground; null without one
};

}  // namespace mc
