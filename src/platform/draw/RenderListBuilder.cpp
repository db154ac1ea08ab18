/*
 * Flattens a stage into the render list of one frame. `build` first takes back the old list's
 * buffers and resets the scene settings, then walks the active objects once for cameras and world
 * items, and last appends screen elements and canvases to the UI list, where later entries lie in
 * front. The helpers share scratch vectors and the physics pointer that `build` sets, so they
 * belong inside one build. Components are told apart by a cached bit mask per class, while each
 * model's pose is kept by its own renderer.
 */
#include "platform/draw/RenderListBuilder.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <variant>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Stage.h"
#include "platform/draw/Environment.h"
#include "platform/draw/Light.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/draw/ModelRenderer.h"
#include "platform/draw/PosedModel.h"
#include "platform/draw/SkidMarks.h"
#include "platform/draw/TextMesh.h"
#include "platform/input/Input.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"

namespace mc {

namespace {

// How much a held button darkens its image.
constexpr float kPressedShade = 0.7f;

PixelRect pixels(const ScreenRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// An unrecognised name is not an error; it draws as `Plain`.
UiSprite spriteOf(const std::string& name) {
    if (name == "round") return UiSprite::Rounded;
    if (name == "circle") return UiSprite::Circle;
    if (name == "ring") return UiSprite::KnobRing;
    return UiSprite::Plain;
}

UiFill fillOf(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return UiFill::Horizontal;
        case FillMethod::Vertical:
            return UiFill::Vertical;
        case FillMethod::Radial:
            return UiFill::Radial;
        case FillMethod::None:
            break;
    }
    return UiFill::None;
}

// 0 and below align to the start, 1 to the centre, 2 and above to the end.
TextAlign alignOf(int alignment) {
    return alignment <= 0 ? TextAlign::Start : alignment == 1 ? TextAlign::Center : TextAlign::End;
}

// Takes the first match in the order of `findAll`; further ones have no effect on the frame.
template <class T>
T* firstDrawn(const Stage& world) {
    for (T* c : world.findAll<T>())
        if (c->object().activeInHierarchy() && c->enabled()) return c;
    return nullptr;
}

// The kinds of component the builder draws or reads, as bits of one mask per component class.
enum Kind : std::uint32_t {
    kCamera = 1u << 0,
    kMesh = 1u << 1,
    kModel = 1u << 2,
    kSkid = 1u << 3,
    kLine = 1u << 4,
    kParticles = 1u << 5,
    kTextMesh = 1u << 6,
    kClipPlayer = 1u << 7,
    kImage = 1u << 8,
    kSlider = 1u << 9,
    kText = 1u << 10,
    kButton = 1u << 11,
    kCanvas = 1u << 12,
    kRigidBody = 1u << 13,
};

// The cast also succeeds for derived classes, so a subclass gets its base's bit and one mask can
// hold several bits. The `static_cast`s further down rely on a bit being set only after this test.
template <class T>
std::uint32_t bitIf(const Component& c, std::uint32_t bit) {
    return dynamic_cast<const T*>(&c) ? bit : 0u;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

RenderListBuilder::RenderListBuilder(ModelLibrary& models) : models_(models) {}

// Looks in three places, cheapest first: a small table of recent types, the map of all types met,
// and finally a row of dynamic casts. The mask is worked out from the first instance met and
// reused for every component with the same `TypeInfo` address.
std::uint32_t RenderListBuilder::kindOf(const Component& c) {
    const TypeInfo* type = &c.typeInfo();
    // Addresses are multiples of the alignment, so dividing by it keeps those constant low bits
    // from wasting slots. Two types may share a slot; the full pointer is compared, so a clash
    // costs only a map lookup.
    KnownKind& recent = recent_[(reinterpret_cast<std::uintptr_t>(type) / alignof(TypeInfo)) % recent_.size()];
    if (recent.type == type) return recent.kind;
    if (auto it = kinds_.find(type); it != kinds_.end()) {
        recent = {type, it->second};
        return it->second;
    }
    const std::uint32_t kind = bitIf<Camera>(c, kCamera) | bitIf<MeshRenderer>(c, kMesh) |
                               bitIf<ModelRenderer>(c, kModel) | bitIf<SkidMarks>(c, kSkid) |
                               bitIf<LineRenderer>(c, kLine) | bitIf<ParticleSystem>(c, kParticles) |
                               bitIf<TextMesh>(c, kTextMesh) | bitIf<ClipPlayer>(c, kClipPlayer) |
                               bitIf<Image>(c, kImage) | bitIf<Slider>(c, kSlider) | bitIf<Text>(c, kText) |
                               bitIf<Button>(c, kButton) | bitIf<Canvas>(c, kCanvas) |
                               bitIf<RigidBody>(c, kRigidBody);
    // The recent slot is left alone here; the next lookup of this type fills it from the map.
    kinds_.emplace(type, kind);
    return kind;
}

// Ignores whether the component is enabled; callers that care test it themselves. Returns null
// when the object has none of the kind.
Component* RenderListBuilder::firstOfKind(const Object& o, std::uint32_t kind) {
    for (const auto& c : o.components())
        if (kindOf(*c) & kind) return c.get();
    return nullptr;
}

bool RenderListBuilder::movedByPhysics(const Object& o) {
    // Only the first rigid body counts: if it is disabled, a second one is not considered. A null
    // result passes through the cast unchanged.
    const auto* body = static_cast<const RigidBody*>(firstOfKind(o, kRigidBody));
    return body && body->enabled() && !body->isKinematic;
}

void RenderListBuilder::build(Stage& world, RenderList& out) {
    // Must come before anything is appended, since it moves buffers out of last frame's items and
    // then clears them.
    recycle(out);
    out.light = DirectionalLight{};
    // Read from a fresh list so that the default ambient is defined in one place. These resets
    // matter when an environment or light has gone since the last build.
    out.ambient = RenderList{}.ambient;
    out.fog = Fog{};
    out.windowGlow = 0.0f;
    objects_ = world.allObjects();
    const PhysicsSystem* physics = world.system<PhysicsSystem>();
    // Null without a physics system; everything still draws then, but no ground shadow is cast.
    physics_ = physics ? &physics->physics() : nullptr;

    const Environment* env = firstDrawn<Environment>(world);
    if (env) {
        out.ambient = env->ambient;
        out.fog = {env->fog, env->fogColor, env->fogStart, env->fogEnd};
        out.windowGlow = env->windowGlow;
    }
    if (const Light* light = firstDrawn<Light>(world)) {
        out.light.direction = light->object().forward();
        out.light.color = light->color;
        out.light.intensity = light->intensity;
    }

    for (Object* o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& component : o->components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            // The first of these kinds that the component is decides how it draws.
            const std::uint32_t kind = kindOf(*c);
            // Beyond this test at least one of the seven world kinds is set, which is why the
            // final `else` below can take the component for a `TextMesh`.
            if (!(kind & (kCamera | kMesh | kModel | kSkid | kLine | kParticles | kTextMesh))) continue;
            if (kind & kCamera) {
                auto* cam = static_cast<Camera*>(c);
                RenderCamera rc = cam->renderCamera();
                // The environment's sky replaces the camera's own colours; without one they stay
                // as `renderCamera` gave them.
                if (env) {
                    rc.skyTop = env->skyTop;
                    rc.skyHorizon = env->skyHorizon;
                    rc.skyGround = env->skyGround;
                }
                out.cameras.push_back(rc);
            } else if (kind & kMesh) {
                auto* mesh = static_cast<MeshRenderer*>(c);
                if (mesh->hidden) continue;
                const Mat4 toWorld = o->localToWorld();
                // Only a box has the four sides that carry windows.
                const Vec2 windows = mesh->primitive == Primitive::Box ? mesh->windows : Vec2(0.0f);
                out.meshes.push_back(
                    {mesh->primitive, toWorld, mesh->color, mesh->emissive, windows, mesh->windowColor});
                if (mesh->shadow && physics_ && movedByPhysics(*o)) {
                    // The unit shapes are centred on their origin, so the local box runs from -h
                    // to h; `toWorld` brings in the object's scale.
                    const Vec3 h = primitiveHalfExtent(mesh->primitive);
                    GroundShadow shadow;
                    if (mesh->shadowCaster().cast(*physics_, toWorld, -h, h, 1.0f, shadow))
                        out.shadows.push_back(shadow);
                }
            } else if (kind & kModel) {
                auto* model = static_cast<ModelRenderer*>(c);
                if (!model->hidden) addModel(*o, *model, out);
            } else if (kind & kSkid) {
                auto* skid = static_cast<SkidMarks*>(c);
                for (int i = 0; i < skid->markCount(); ++i)
                    out.meshes.push_back({Primitive::Box, skid->mark(i), skid->color, Color(0.0f)});
            } else if (kind & kLine) {
                auto* line = static_cast<LineRenderer*>(c);
                if (line->points.size() < 2) continue;
                LineStrip& strip =
                    out.lines.emplace_back(LineStrip{points_.take(line->points), line->width, line->color});
                if (!line->useWorldSpace) {
                    const Mat4 m = o->localToWorld();
                    // The fourth component is 1 so that the object's translation applies to the
                    // points as well as its rotation and scale.
                    for (Vec3& p : strip.points) p = Vec3(m * Vec4(p, 1.0f));
                }
            } else if (kind & kParticles) {
                auto* ps = static_cast<ParticleSystem*>(c);
                if (ps->particleCount() == 0) continue;
                std::vector<Vec3> positions;
                // Reuses a position buffer from the last frame where one is left, which saves an
                // allocation.
                if (!particlePoints_.empty()) {
                    positions = std::move(particlePoints_.back());
                    particlePoints_.pop_back();
                }
                ps->particles(positions);
                out.particles.push_back({std::move(positions), ps->size, ps->color});
            } else {
                auto* text = static_cast<TextMesh*>(c);
                if (text->text.empty()) continue;
                out.texts.push_back({strings_.take(text->text), o->localToWorld(), text->size, text->color,
                                     alignOf(text->alignment), TextAlign::Center});
            }
        }
    }

    // Cameras of lower depth come first; equal depths keep the order of the object walk.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const RenderCamera& a, const RenderCamera& b) { return a.depth < b.depth; });
    // Screen elements go into the UI list before the canvases, so canvases lie over them.
    addScreenElements(world, out);
    addCanvases(world, out);
}

// Returns the heap buffers of last frame's items to the pools for this frame. The moves must
// precede `clearItems`, which would otherwise discard the buffers with their items.
void RenderListBuilder::recycle(RenderList& out) {
    points_.reset();
    strings_.reset();
    for (LineStrip& line : out.lines) points_.give(std::move(line.points));
    // Goes backwards because `build` takes from the back: batches A, B are pushed as B, A, so the
    // first system drawn gets A again, a buffer likely to have the right capacity.
    for (auto batch = out.particles.rbegin(); batch != out.particles.rend(); ++batch)
        particlePoints_.push_back(std::move(batch->positions));
    for (WorldText& text : out.texts) strings_.give(std::move(text.text));
    // A UI entry is a variant; only its text alternative gives back a string.
    for (UiDraw& draw : out.ui)
        if (auto* text = std::get_if<UiText>(&draw)) strings_.give(std::move(text->text));
    out.clearItems();
}

// Loads the model if the renderer's name changed, gathers the clip layers, settles each part's
// visibility, then draws the parts and casts the shadow. Visibility goes from weakest to
// strongest: the file's flag, a child of the same name, `shownParts`, `hiddenParts`, and finally a
// hidden parent.
void RenderListBuilder::addModel(Object& o, ModelRenderer& r, RenderList& out) {
    if (r.model.empty()) return;
    PosedModel& posed = r.posedModel();
    if (!posed.holds(models_, r.model)) {
        const Result<Model>& loaded = models_.get(r.model);
        if (!loaded) {
            // A model that failed is asked for again on each build, but the message appears once
            // per model name, naming the first object that met it.
            if (!contains(reported_, r.model)) {
                reported_.push_back(r.model);
                // An engine error, not one of the game's own log lines.
                std::fprintf(stderr, "morphcity: ModelRenderer on %s: %s\n", o.path().c_str(),
                             loaded.error().describe().c_str());
            }
            return;
        }
        posed.setModel(models_, r.model, loaded.value());
    }
    const Model& model = posed.model();

    // The clip of the object's own player, then those of its children's players over it.
    layers_.clear();
    float time = 0.0f;
    for (const auto& component : o.components()) {
        if (!(kindOf(*component) & kClipPlayer) || !component->enabled()) continue;
        const std::string& clip = r.shownClip(static_cast<ClipPlayer&>(*component), time);
        // Lookup slot 0 belongs to the object's own player and slot k + 1 to child k, so the
        // second child uses slot 2 even when nothing else plays. Slots thus stay put while
        // `layers_` holds only clips that were found.
        if (const Clip* c = posed.clip(0, clip)) layers_.push_back({c, time});
        // Only the first enabled player counts, even when it shows no clip.
        break;
    }

    // Parts named like a direct child follow that child's activity; its clip player poses them.
    visible_.resize(model.parts.size());
    // Each flag is rewritten from the file on every build, so nothing carries over from the model
    // drawn before.
    for (std::size_t i = 0; i < model.parts.size(); ++i) visible_[i] = model.parts[i].visible ? 1 : 0;
    const std::vector<Object*>& children = o.children();
    for (std::size_t k = 0; k < children.size(); ++k) {
        Object* child = children[k];
        const int part = posed.partOf(k, *child);
        // When several children share a part's name, the last one decides.
        if (part >= 0) visible_[static_cast<std::size_t>(part)] = child->activeInHierarchy() ? 1 : 0;
        // A child with a model renderer of its own keeps its clips for that model, even while that
        // renderer is disabled. Its activity has still set the part's flag above.
        if (!child->activeInHierarchy() || firstOfKind(*child, kModel)) continue;
        for (const auto& component : child->components()) {
            if (!(kindOf(*component) & kClipPlayer) || !component->enabled()) continue;
            const std::string& clip = r.shownClip(static_cast<ClipPlayer&>(*component), time);
            if (const Clip* c = posed.clip(k + 1, clip)) layers_.push_back({c, time});
            break;
        }
    }
    // Names the model lacks give -1 and are skipped. Hidden names are applied after shown ones, so
    // a name in both lists is hidden.
    for (const auto& name : r.shownParts)
        if (const int part = model.findPart(name); part >= 0) visible_[static_cast<std::size_t>(part)] = 1;
    for (const auto& name : r.hiddenParts)
        if (const int part = model.findPart(name); part >= 0) visible_[static_cast<std::size_t>(part)] = 0;
    // Parents come before children, so one pass passes a hidden parent on to everything below it.
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const int parent = model.parts[i].parent;
        // For a chain of three parts with flags 0, 1, 1, the second becomes 0 and the third then
        // reads that 0. A part in `shownParts` therefore stays hidden under a hidden parent.
        if (parent >= 0 && !visible_[static_cast<std::size_t>(parent)]) visible_[i] = 0;
    }

    const Mat4 toWorld = o.localToWorld();
    // Has to run before `bounds` is read, because drawing is what measures the box.
    posed.draw(layers_, visible_, toWorld, out.meshes);
    const Bounds& box = posed.bounds();
    // The parts are already in the list here, so leaving early drops only the shadow. The box is
    // in model space, hence `toWorld` is passed along with it.
    if (!r.shadow || !physics_ || box.empty) return;
    GroundShadow shadow;
    if (r.shadowCaster().cast(*physics_, toWorld, box.min, box.max, r.shadowScale, shadow))
        out.shadows.push_back(shadow);
}

void RenderListBuilder::addScreenElements(Stage& world, RenderList& out) {
    elements_.clear();
    for (const ScreenElement* e : world.findAll<ScreenElement>())
        if (e->object().activeInHierarchy() && e->enabled()) elements_.emplace_back(e->object().localPosition().z, e);
    // Higher z lies in front, so it draws later.
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const Input& in = world.input();
    for (const auto& [z, e] : elements_) {
        UiImage img;
        img.rect = pixels(e->rect(in.screenWidth(), in.screenHeight()));
        img.color = e->color;
        img.sprite = spriteOf(e->sprite);
        // Both sizes follow the shorter side: a 100 by 60 rectangle gets a radius of 12 and a ring
        // of 4.8. At 20 pixels the ring would be 1.6, so it is held at 2 to stay visible.
        img.cornerRadius = std::min(img.rect.w, img.rect.h) * 0.2f;
        img.ringWidth = std::max(2.0f, std::min(img.rect.w, img.rect.h) * 0.08f);
        out.ui.emplace_back(img);
    }
}

void RenderListBuilder::addCanvases(Stage& world, RenderList& out) {
    // The first canvas of each active object, in creation order.
    canvases_.clear();
    const Object* previous = nullptr;
    for (const Canvas* c : world.findAll<Canvas>()) {
        Object& o = c->object();
        // Comparing with just the previous object relies on `findAll` listing the canvases of one
        // object in a row.
        if (&o == previous) continue;
        // Set before the enabled test, so a disabled first canvas does not hand its place to a
        // second one on the same object.
        previous = &o;
        if (o.activeInHierarchy() && c->enabled()) canvases_.emplace_back(c, &o);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });

    const UiSystem* ui = world.system<UiSystem>();
    // Rectangles come from the UI system, so without it no canvas can be laid out or drawn.
    if (!ui) return;
    const float screenHeight = static_cast<float>(world.input().screenHeight());
    // With a screen 1080 high and a reference of 720, `k` is 1.5 and a font size of 20 becomes 30
    // pixels. A reference of 0 or less counts as 720, which avoids dividing by zero.
    for (const auto& [canvas, root] : canvases_) {
        // The canvas's layout scale, as its rectangles use; texts and corners follow it.
        const float k = screenHeight / (canvas->referenceHeight > 0.0f ? canvas->referenceHeight : 720.0f);
        // An explicit stack replaces recursion, so a deep hierarchy does not use up the call
        // stack.
        stack_.assign(1, root);
        while (!stack_.empty()) {
            Object* o = stack_.back();
            stack_.pop_back();
            const PixelRect rect = pixels(ui->rectOf(*o));
            const auto* button = static_cast<const Button*>(firstOfKind(*o, kButton));
            // The press belongs to the object: it shades all images on it, but not its sliders,
            // texts or children.
            const bool pressed = button && button->isActiveAndEnabled() && button->pressed();
            // Images, then sliders, then texts, each in component order.
            for (const auto& component : o->components()) {
                if (!(kindOf(*component) & kImage) || !component->enabled()) continue;
                const auto* image = static_cast<const Image*>(component.get());
                UiImage img;
                img.rect = rect;
                img.color = image->color;
                // Only the rgb is darkened; alpha stays, so a held button does not turn more
                // transparent.
                if (pressed) img.color = Color(Vec3(img.color) * kPressedShade, img.color.a);
                img.sprite = spriteOf(image->sprite);
                // The radius stops at half the shorter side, where the ends are fully round: at
                // `k` 1.5 a 100 by 12 rectangle gets 6, not 15.
                img.cornerRadius = std::min(10.0f * k, std::min(rect.w, rect.h) * 0.5f);
                img.ringWidth = std::max(2.0f, std::min(rect.w, rect.h) * 0.08f);
                img.fill = fillOf(image->fillMethod);
                img.fillOrigin = image->fillOrigin;
                img.fillAmount = image->fillAmount();
                out.ui.emplace_back(img);
            }
            for (const auto& component : o->components()) {
                if (!(kindOf(*component) & kSlider) || !component->enabled()) continue;
                const auto* slider = static_cast<const Slider*>(component.get());
                UiImage back;
                back.rect = rect;
                back.color = slider->backColor;
                out.ui.emplace_back(back);
                // The bar copies the background's full rectangle and is cut to the slider's value
                // by its fill. It is appended second so that it lies on top.
                UiImage bar = back;
                bar.color = slider->fillColor;
                bar.fill = UiFill::Horizontal;
                bar.fillAmount = slider->value();
                out.ui.emplace_back(bar);
            }
            for (const auto& component : o->components()) {
                if (!(kindOf(*component) & kText) || !component->enabled()) continue;
                const auto* text = static_cast<const Text*>(component.get());
                if (text->text.empty()) continue;
                out.ui.emplace_back(UiText{strings_.take(text->text), rect, text->fontSize * k, text->color,
                                           alignOf(text->alignment), TextAlign::Center});
            }
            // Depth-first in child order: push the children last-first. A nested canvas draws as its own.
            const auto& children = o->children();
            // Children A, B, C are pushed as C, B, A, so A and its whole subtree are drawn before
            // B. A skipped child takes its subtree with it, and a nested canvas is skipped even
            // when disabled, so nothing below it draws then.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->activeInHierarchy() && !firstOfKind(**it, kCanvas)) stack_.push_back(*it);
        }
    }
}

}  // namespace mc
