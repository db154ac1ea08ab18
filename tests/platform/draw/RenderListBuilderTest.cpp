/*
 * Builds small worlds, has the builder turn them into a render list, and compares the cameras,
 * meshes, lines, texts, particles and UI draws in it with values worked out by hand. The first
 * fixture uses the world's own models and builds without running a frame, so a test sees exactly
 * the state it set up. The second writes a model into a temporary folder and follows its parts
 * through clips, visibility and movement. UI positions are in pixels measured from the bottom
 * left, on a 1280 x 720 screen unless a test changes it. Order within a list matters, since it is
 * the order of drawing.
 */
#include "platform/draw/RenderListBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/WorldFixture.h"
#include "platform/draw/Environment.h"
#include "platform/draw/Light.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/draw/ModelRenderer.h"
#include "platform/draw/RenderSystem.h"
#include "platform/draw/TextMesh.h"
#include "platform/model/Pose.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"

namespace mc {
namespace {

// The result points into the list, so with a temporary list copy what you need in the same
// statement, as imageAt(build(), 0).color does. The checks here do not end the test, because a
// fatal check cannot be used in a function that returns a value. An index past the end makes at()
// throw, and a draw of another kind gives the static empty image, which outlives the call.
const UiImage& imageAt(const RenderList& list, std::size_t i) {
    EXPECT_LT(i, list.ui.size());
    const auto* img = std::get_if<UiImage>(&list.ui.at(i));
    EXPECT_NE(img, nullptr) << "ui draw " << i << " is not an image";
    static const UiImage kNone;
    return img ? *img : kNone;
}

void expectRect(const PixelRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

// The lower left corner comes out at anchor * parent size + offset - pivot * size. With anchor and
// pivot 1, a width of 100 and an offset of -20 on a 1280 wide canvas, that is 1280 - 20 - 100 =
// 1160.
UiRect& place(Object& o, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 offset) {
    auto& r = o.add<UiRect>();
    r.anchor = anchor;
    r.pivot = pivot;
    r.size = size;
    r.offset = offset;
    return r;
}

class RenderListBuilderTest : public test::WorldFixture {
  protected:
    RenderListBuilderTest() : builder(world.models()) {}

    // Each call starts from an empty list, so nothing can be left over from an earlier build; the
    // test that refills one list calls the builder directly for that reason.
    RenderList build() {
        RenderList list;
        builder.build(world, list);
        return list;
    }

    RenderListBuilder builder;
};

// The small scene of the window: a camera, a box, a hidden box, an inactive object, a knob and a
// canvas with a half-filled bar, a button and a text.
TEST_F(RenderListBuilderTest, SmallSceneGivesItsItemsInDrawOrder) {
    Object& cam = world.createObject("Camera");
    cam.setLocalPosition({0, 2, -10});
    cam.add<Camera>().depth = 1.0f;
    // Made second but with the lower depth, so the list has the cameras in the right order only if
    // they are sorted.
    Object& under = world.createObject("UnderCamera");
    under.add<Camera>().depth = -1.0f;
    Object& off = world.createObject("OffCamera");
    off.add<Camera>().setEnabled(false);

    Object& box = world.createObject("Box");
    box.setLocalPosition({1, 0.5f, 0});
    box.setLocalScale({2, 1, 3});
    auto& mesh = box.add<MeshRenderer>();
    mesh.color = {1, 0, 0, 1};
    world.createObject("Hidden").add<MeshRenderer>().hidden = true;
    Object& asleep = world.createObject("Asleep");
    asleep.add<MeshRenderer>();
    asleep.setActive(false);
    // Active itself, yet it must not be drawn, because its parent is asleep.
    Object& child = world.createObject("UnderAsleep", &asleep);
    child.add<MeshRenderer>();

    Object& hud = world.createObject("HUD");
    hud.add<Canvas>();
    Object& bar = world.createObject("Bar", &hud);
    place(bar, {0, 0}, {0, 0}, {200, 40}, {10, 10});
    auto& fill = bar.add<Image>();
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.5f);
    fill.color = {0, 1, 0, 1};
    Object& button = world.createObject("Button", &hud);
    place(button, {1, 1}, {1, 1}, {100, 50}, {-20, -20});
    auto& face = button.add<Image>();
    face.sprite = "round";
    button.add<Button>();
    Object& label = world.createObject("Label", &hud);
    place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, 0});
    auto& text = label.add<Text>();
    text.text = "Hello";
    text.fontSize = 30.0f;
    text.alignment = 0;

    // Made last and still expected first among the UI draws, so the order of creation cannot be
    // what puts it there.
    Object& knob = world.createObject("Knob");
    knob.setLocalPosition({0.25f, 0.5f, 0});
    knob.add<ScreenElement>();

    const RenderList list = build();

    ASSERT_EQ(list.cameras.size(), 2u) << "the disabled camera is left out";
    EXPECT_FLOAT_EQ(list.cameras[0].depth, -1.0f);
    EXPECT_FLOAT_EQ(list.cameras[1].depth, 1.0f);
    EXPECT_FLOAT_EQ(list.cameras[1].view.position.z, -10.0f);

    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].primitive, Primitive::Box);
    EXPECT_EQ(list.meshes[0].color, Color(1, 0, 0, 1));
    // The world matrix carries the scale: the unit box's corner lands at position + scale / 2.
    const Vec3 corner = Vec3(list.meshes[0].model * Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Half of the scale is added to the position: 1 + 2 / 2 = 2, 0.5 + 1 / 2 = 1 and 0 + 3 / 2 =
    // 1.5.
    EXPECT_FLOAT_EQ(corner.x, 2.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, 1.5f);

    // The knob first (over the scene, under every canvas), then the canvas depth-first.
    ASSERT_EQ(list.ui.size(), 4u);
    const UiImage& k = imageAt(list, 0);
    // A screen element's position is a fraction of the screen: 0.25 * 1280 = 320 and 0.5 * 720 =
    // 360. It marks the centre, so half of the 140 pixel size is taken off.
    expectRect(k.rect, 320 - 70, 360 - 70, 140, 140);
    EXPECT_EQ(k.sprite, UiSprite::Circle);

    const UiImage& b = imageAt(list, 1);
    // A half-filled bar keeps its full rectangle; the cut is left to the drawing side through the
    // fill amount.
    expectRect(b.rect, 10, 10, 200, 40);
    EXPECT_EQ(b.fill, UiFill::Horizontal);
    EXPECT_FLOAT_EQ(b.fillAmount, 0.5f);
    EXPECT_EQ(b.color, Color(0, 1, 0, 1));

    const UiImage& f = imageAt(list, 2);
    expectRect(f.rect, 1280 - 20 - 100, 720 - 20 - 50, 100, 50);
    EXPECT_EQ(f.sprite, UiSprite::Rounded);
    EXPECT_EQ(f.color, Color(1.0f));

    const auto* t = std::get_if<UiText>(&list.ui[3]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Hello");
    EXPECT_FLOAT_EQ(t->pixelSize, 30.0f);
    EXPECT_EQ(t->alignX, TextAlign::Start);
    expectRect(t->rect, 640 - 150, 360 - 30, 300, 60);
}

TEST_F(RenderListBuilderTest, PressedButtonIsDarkerAndBackAfterRelease) {
    Object& hud = world.createObject("HUD");
    hud.add<Canvas>();
    Object& button = world.createObject("Button", &hud);
    place(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    button.add<Image>().color = {0.8f, 0.6f, 0.4f, 1.0f};
    button.add<Button>();

    // The colour is copied here, before the temporary list is gone.
    const Color up = imageAt(build(), 0).color;
    ASSERT_TRUE(world.ui().pointerDown(button));
    const Color down = imageAt(build(), 0).color;
    EXPECT_LT(down.r, up.r);
    EXPECT_LT(down.g, up.g);
    EXPECT_LT(down.b, up.b);
    // Only the brightness drops; a change in alpha would make the pressed button see-through.
    EXPECT_FLOAT_EQ(down.a, up.a);
    world.ui().pointerUp(button);
    // Exact equality holds only if the darkening is worked out for the draw and never written back
    // into the image's own colour.
    EXPECT_EQ(imageAt(build(), 0).color, up);
}

TEST_F(RenderListBuilderTest, CanvasesDrawBySortOrderThenDepthFirst) {
    // The red channel serves as the item's name, so the order of drawing can be read back from the
    // colours alone.
    auto image = [&](const char* name, Object* parent, float id) {
        Object& o = world.createObject(name, parent);
        o.add<UiRect>();
        o.add<Image>().color = {id, 0, 0, 1};
        return &o;
    };
    Object& top = world.createObject("Top");
    top.add<Canvas>().sortOrder = 5;
    image("TopItem", &top, 0.9f);
    Object& low = world.createObject("Low");
    low.add<Canvas>().sortOrder = -1;
    Object* a = image("A", &low, 0.1f);
    image("A1", a, 0.2f);
    image("B", &low, 0.3f);
    Object* gone = image("Gone", &low, 0.5f);
    image("UnderGone", gone, 0.6f);
    // Only the parent is switched off, and the item below it has to vanish as well.
    gone->setActive(false);
    Object& off = world.createObject("OffCanvas");
    off.add<Canvas>().setEnabled(false);
    image("OffItem", &off, 0.7f);

    const RenderList list = build();
    std::vector<float> order;
    for (std::size_t i = 0; i < list.ui.size(); ++i) order.push_back(imageAt(list, i).color.r);
    // A parent comes before its child and the child before the parent's next sibling: A, A1, B.
    // The canvas with sort order 5 follows, although it was made first. The numbers pass through
    // unchanged, so comparing floats exactly is fine.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST_F(RenderListBuilderTest, SliderGivesBackBarAndFillByValue) {
    Object& hud = world.createObject("HUD");
    hud.add<Canvas>();
    Object& o = world.createObject("Health", &hud);
    place(o, {0, 1}, {0, 1}, {300, 20}, {0, 0});
    auto& s = o.add<Slider>();
    s.setValue(0.25f);

    const RenderList list = build();
    // One slider gives two draws, the back first so that the fill lies over it.
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_EQ(imageAt(list, 0).color, s.backColor);
    EXPECT_EQ(imageAt(list, 0).fill, UiFill::None);
    EXPECT_EQ(imageAt(list, 1).color, s.fillColor);
    EXPECT_EQ(imageAt(list, 1).fill, UiFill::Horizontal);
    EXPECT_FLOAT_EQ(imageAt(list, 1).fillAmount, 0.25f);
    // The fill has the whole slider's rectangle, with the value only in its fill amount. Anchor
    // and pivot 1 in height put the lower edge at 720 - 20 = 700.
    expectRect(imageAt(list, 1).rect, 0, 700, 300, 20);
}

TEST_F(RenderListBuilderTest, LayoutFollowsTheScreenSize) {
    // Half of 1280 x 720 in both directions, so each layout length is halved: the offset of 20
    // becomes 10 and the knob's 140 becomes 70. Text size shrinks by the same factor.
    world.input().setScreenSize(640, 360);
    Object& hud = world.createObject("HUD");
    hud.add<Canvas>();
    Object& o = world.createObject("Label", &hud);
    place(o, {0, 0}, {0, 0}, {200, 100}, {20, 20});
    o.add<Text>().text = "x";
    Object& knob = world.createObject("Knob");
    knob.setLocalPosition({0.5f, 0.5f, 0});
    knob.add<ScreenElement>();

    const RenderList list = build();
    ASSERT_EQ(list.ui.size(), 2u);
    expectRect(imageAt(list, 0).rect, 320 - 35, 180 - 35, 70, 70);
    const auto& t = std::get<UiText>(list.ui[1]);
    EXPECT_FLOAT_EQ(t.pixelSize, 14.0f);
    expectRect(t.rect, 10, 10, 100, 50);
}

TEST_F(RenderListBuilderTest, ScreenElementsDrawByZ) {
    auto knob = [&](const char* name, float z, float id) {
        Object& o = world.createObject(name);
        o.setLocalPosition({0.5f, 0.5f, z});
        o.add<ScreenElement>().color = {id, 0, 0, 1};
    };
    // Made in an order that differs from the order of z, so a list in creation order would fail.
    knob("Front", 2.0f, 0.2f);
    knob("Back", -1.0f, 0.1f);
    knob("Middle", 0.0f, 0.15f);
    const RenderList list = build();
    ASSERT_EQ(list.ui.size(), 3u);
    EXPECT_FLOAT_EQ(imageAt(list, 0).color.r, 0.1f);
    EXPECT_FLOAT_EQ(imageAt(list, 1).color.r, 0.15f);
    EXPECT_FLOAT_EQ(imageAt(list, 2).color.r, 0.2f);
}

TEST_F(RenderListBuilderTest, LightEnvironmentLinesAndTexts) {
    Object& sun = world.createObject("Sun");
    sun.setLocalEulerAngles({90, 0, 0});  // forward turned to point down
    auto& light = sun.add<Light>();
    light.intensity = 0.5f;
    Object& air = world.createObject("Air");
    auto& env = air.add<Environment>();
    env.fog = true;
    env.fogEnd = 80.0f;
    env.skyTop = {0, 0, 1, 1};
    world.createObject("Camera").add<Camera>();

    Object& beam = world.createObject("Beam");
    beam.setLocalPosition({0, 0, 5});
    auto& line = beam.add<LineRenderer>();
    line.useWorldSpace = false;
    line.points = {{0, 0, 0}, {0, 0, 1}};
    // A single point makes no line, so this renderer must add nothing to the list.
    world.createObject("OnePoint").add<LineRenderer>().points = {{1, 1, 1}};
    Object& sign = world.createObject("Sign");
    sign.add<TextMesh>().text = "Shop";

    const RenderList list = build();
    EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(list.light.intensity, 0.5f);
    EXPECT_TRUE(list.fog.enabled);
    EXPECT_FLOAT_EQ(list.fog.end, 80.0f);
    ASSERT_EQ(list.cameras.size(), 1u);
    // The sky colour is set on the environment but arrives with the camera.
    EXPECT_EQ(list.cameras[0].skyTop, Color(0, 0, 1, 1));
    ASSERT_EQ(list.lines.size(), 1u);
    // The points are local to the object here, so the second one lands at 5 + 1 = 6.
    EXPECT_FLOAT_EQ(list.lines[0].points[1].z, 6.0f);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, "Shop");

    // Switched off, the defaults come back.
    light.setEnabled(false);
    air.setActive(false);
    const RenderList plain = build();
    EXPECT_FALSE(plain.fog.enabled);
    EXPECT_FLOAT_EQ(plain.light.intensity, DirectionalLight{}.intensity);
}

// A list filled frame after frame (as the window's is) gives each line its own points, however
// their counts and the lines shown change in between.
TEST_F(RenderListBuilderTest, LinesRefilledFrameAfterFrameCarryTheirOwnPoints) {
    auto& first = world.createObject("First").add<LineRenderer>();
    Object& high = world.createObject("High");
    high.setLocalPosition({0, 10, 0});
    auto& second = high.add<LineRenderer>();
    second.useWorldSpace = false;
    // One list is kept across all frames on purpose, because points left from an earlier frame
    // could only show up in a list that is filled again.
    RenderList list;
    const std::vector<std::vector<Vec3>> counts = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{5, 5, 5}, {6, 6, 6}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}}};
    // The counts run 3, 2, 4 for the first line and 2, 4, 3 for the second, so each line's points
    // both grow and shrink between frames. In frame 3 the second line is missing and in frame 4 it
    // returns, so the list itself has to shrink and grow too.
    for (std::size_t frame = 0; frame < 6; ++frame) {
        first.points = counts[frame % counts.size()];
        second.points = counts[(frame + 1) % counts.size()];
        high.setActive(frame != 3);
        builder.build(world, list);
        ASSERT_EQ(list.lines.size(), frame == 3 ? 1u : 2u) << "frame " << frame;
        EXPECT_EQ(list.lines[0].points, first.points) << "frame " << frame;
        if (frame == 3) continue;
        ASSERT_EQ(list.lines[1].points.size(), second.points.size()) << "frame " << frame;
        for (std::size_t i = 0; i < second.points.size(); ++i)
            EXPECT_EQ(list.lines[1].points[i], second.points[i] + Vec3(0, 10, 0)) << "frame " << frame;
    }
}

TEST_F(RenderListBuilderTest, SystemBuildsOnlyWithASink) {
    RenderSystem& system = engine.render();
    world.createObject("Box").add<MeshRenderer>();
    run(1);
    // Without a sink nobody receives a list, so not even the builder is made.
    EXPECT_EQ(system.builder(), nullptr);
    int frames = 0;
    std::size_t meshes = 0;
    // The list is only lent for the call, so the sink takes the count out of it and keeps no
    // reference.
    system.setSink([&](const RenderList& l) {
        ++frames;
        meshes = l.meshes.size();
    });
    run(2);
    // The frame that ran before the sink was set is not counted or delivered later: two frames
    // give two calls.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(meshes, 1u);
}

TEST_F(RenderListBuilderTest, LiveParticlesAreOneBatchPerSystem) {
    Object& sparks = world.createObject("Sparks");
    sparks.setLocalPosition({0, 3, 0});
    sparks.setActive(false);  // set up first; it plays once it is enabled on an active object
    auto& ps = sparks.add<ParticleSystem>();
    ps.burst = 5;
    // With no steady rate the burst is the only source, which makes the count of 5 exact.
    ps.rate = 0.0f;
    ps.size = 0.5f;
    ps.color = {1, 0.5f, 0, 1};
    Object& idle = world.createObject("Idle");
    idle.add<ParticleSystem>().stop(true);
    sparks.setActive(true);
    run(30);

    const RenderList list = build();
    ASSERT_EQ(list.particles.size(), 1u) << "a system without live particles adds nothing";
    EXPECT_EQ(list.particles[0].positions.size(), 5u);
    EXPECT_FLOAT_EQ(list.particles[0].size, 0.5f);
    EXPECT_EQ(list.particles[0].color, Color(1, 0.5f, 0, 1));
    EXPECT_GT(list.particles[0].positions[0].z, 0.0f) << "they fly along the emitter's forward axis";

    // The particles were alive a moment ago, so this shows that a disabled system is skipped even
    // while it still has some.
    ps.setEnabled(false);
    EXPECT_TRUE(build().particles.empty());
}

TEST(MeshRendererFields, PrimitiveIsReadByName) {
    Primitive p = Primitive::Box;
    // The returned optional holds an error, so an empty one means success. A failed read leaves
    // the field as it was, which is why the value is still the capsule after "cube", and its
    // message names the accepted words.
    EXPECT_FALSE(FieldCodec<Primitive>::read(p, "capsule", {}).has_value());
    EXPECT_EQ(p, Primitive::Capsule);
    const auto err = FieldCodec<Primitive>::read(p, "cube", {});
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("\"cylinder\""), std::string::npos) << *err;
    EXPECT_EQ(p, Primitive::Capsule);
    EXPECT_EQ(FieldCodec<Primitive>::write(Primitive::Plane), "plane");
}

// A model of a content folder of its own: a body, and wings hidden at rest.
class ModelDrawTest : public test::WorldFixture {
  protected:
    ModelDrawTest()
        : dir(std::filesystem::temp_directory_path() / ("mc-draw-" + std::to_string(::getpid()))), models(dir.string()) {
        std::filesystem::create_directories(dir / "models");
        // At rest the wing would be at (1, 2, 0), but it is hidden through its parent. The flap
        // clip puts the parent at height 5 for its whole length, so its pose is the same at any
        // time. Lift raises the body from 1 to 3 in one second, and tilt turns the root, which
        // carries everything else.
        std::ofstream(dir / "models" / "blob.json") << R"({
  "parts": [
    {"name": "Root", "primitive": "none", "children": [
      {"name": "Body", "primitive": "box", "position": [0, 1, 0], "scale": [1, 2, 1], "color": [1, 0, 0]},
      {"name": "Wings", "primitive": "none", "position": [0, 2, 0], "visible": false, "children": [
        {"name": "Wing", "primitive": "box", "position": [1, 0, 0], "color": [0, 0, 1]}
      ]}
    ]}
  ],
  "clips": [
    {"name": "lift", "length": 1, "loop": false, "tracks": {"Body": {"position": [[0, [0, 1, 0]], [1, [0, 3, 0]]]}}},
    {"name": "flap", "length": 1, "loop": true, "tracks": {"Wings": {"position": [[0, [0, 5, 0]], [1, [0, 5, 0]]]}}},
    {"name": "tilt", "length": 1, "loop": true, "tracks": {"Root": {"rotation": [[0, [0, 0, 0]], [0.5, [0, 0, 40]], [1, [0, 0, 0]]]}}}
  ]
})";
        builder = std::make_unique<RenderListBuilder>(models);
    }
    ~ModelDrawTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    RenderList build() {
        RenderList list;
        builder->build(world, list);
        return list;
    }
    // The last column of the matrix is the translation, so scale and rotation of the part do not
    // affect it.
    static Vec3 centre(const MeshItem& m) { return Vec3(m.model[3]); }

    // The player names the model itself, so it can also sit on a child object that has no model
    // renderer of its own.
    ClipPlayer& player(Object& o, std::vector<ClipSpec> clips) {
        auto& p = o.add<ClipPlayer>();
        p.model = "blob";
        p.clips = std::move(clips);
        return p;
    }

    std::filesystem::path dir;
    ModelLibrary models;  // the folder's own models, read once
    std::unique_ptr<RenderListBuilder> builder;
};

TEST_F(ModelDrawTest, RestPoseAtTheObjectWithHiddenWings) {
    Object& o = world.createObject("Blob");
    o.setLocalPosition({10, 0, 0});
    o.add<ModelRenderer>().model = "blob";
    const RenderList list = build();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(centre(list.meshes[0]), Vec3(10, 1, 0));
    EXPECT_EQ(list.meshes[0].color, Color(1, 0, 0, 1));
}

TEST_F(ModelDrawTest, ChildNamedLikeAPartShowsItAndItsClipPosesIt) {
    Object& o = world.createObject("Blob");
    o.add<ModelRenderer>().model = "blob";
    Object& wings = world.createObject("Wings", &o);
    player(wings, {{"flap", 1.0f, true}}).play("flap");

    RenderList list = build();
    ASSERT_EQ(list.meshes.size(), 2u);
    // The wing is 1 to the side of its parent, which the clip holds at height 5. Meshes follow the
    // order of the model's parts, so the body stays at index 0.
    EXPECT_EQ(centre(list.meshes[1]), Vec3(1, 5, 0));
    EXPECT_EQ(centre(list.meshes[0]), Vec3(0, 1, 0)) << "the wings' clip leaves the body alone";

    wings.setActive(false);
    EXPECT_EQ(build().meshes.size(), 1u);
    // The child is still inactive at this point; asking the renderer directly shows the part all
    // the same.
    o.get<ModelRenderer>()->setPartVisible("Wings", true);
    EXPECT_EQ(build().meshes.size(), 2u);
    o.get<ModelRenderer>()->setPartVisible("Body", false);
    list = build();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].color, Color(0, 0, 1, 1));
}

TEST_F(ModelDrawTest, EndedClipHoldsItsLastPoseAndStoppedOneRests) {
    Object& o = world.createObject("Blob");
    o.add<ModelRenderer>().model = "blob";
    auto& p = player(o, {{"lift", 1.0f, false}});
    p.play("lift");
    p.advance(0.5f);
    // Halfway through the second: 1 + 0.5 * (3 - 1) = 2.
    EXPECT_NEAR(centre(build().meshes[0]).y, 2.0f, 1e-5f);
    p.advance(1.0f);
    // No clip is current after the end, just as after a stop, yet the pose differs: an ended clip
    // stays at 3 and a stopped one goes back to 1.
    ASSERT_TRUE(p.current().empty());
    EXPECT_NEAR(centre(build().meshes[0]).y, 3.0f, 1e-5f);
    p.play("lift");
    p.stop("lift");
    EXPECT_NEAR(centre(build().meshes[0]).y, 1.0f, 1e-5f);
}

// The parts a model renderer keeps from frame to frame against the same pose worked out from
// scratch with plain matrix products, bit for bit, through each change that must pose or place
// them again (and frames where nothing changed).
TEST_F(ModelDrawTest, KeptPartsMatchAPoseWorkedOutAfreshThroughEveryChange) {
    std::ofstream(dir / "models" / "pole.json") << R"({
  "parts": [{"name": "Pole", "primitive": "cylinder", "position": [0, 1, 0], "scale": [0.2, 1, 0.2]}]
})";
    Object& o = world.createObject("Blob");
    o.setLocalPosition({2, 0, 1});
    auto& r = o.add<ModelRenderer>();
    r.model = "blob";
    auto& lift = player(o, {{"lift", 1.0f, false}});
    Object& wings = world.createObject("Wings", &o);
    auto& flap = player(wings, {{"flap", 1.0f, true}, {"tilt", 1.0f, true}});
    wings.setActive(false);

    // What the renderer must give: each shaped part shown, posed by the clips that play now.
    auto expected = [&] {
        // The reference pose keeps nothing between calls. It starts from rest and applies the
        // body's clip, then the wings' clip, so a change that the renderer fails to notice shows
        // up as a difference.
        const Model& m = models.get(r.model).value();
        Pose pose = restPose(m);
        // An ended clip holds its last pose; a model without the clip rests.
        const Clip* lifted = m.findClip("lift");
        // Before the first play nothing is current and the time is 0, which means rest. After the
        // end nothing is current either, but the time is above 0, and that tells the held pose
        // apart.
        if (lifted && (!lift.current().empty() || lift.time() > 0.0f)) applyClip(m, *lifted, lift.time(), pose);
        const Clip* flapped = m.findClip(flap.current());
        if (flapped && wings.activeInHierarchy() && !flap.current().empty())
            applyClip(m, *flapped, flap.time(), pose);
        std::vector<Mat4> node(m.parts.size());
        std::vector<bool> shown(m.parts.size());
        std::vector<MeshItem> items;
        // A parent has to come before its children in the list, because its matrix and visibility
        // are read here and must already be filled in.
        for (std::size_t i = 0; i < m.parts.size(); ++i) {
            const ModelPart& part = m.parts[i];
            // The scale is left out on purpose: it is applied to the part's own shape further
            // down, so children do not inherit it.
            const Mat4 local = glm::translate(Mat4(1.0f), pose[i].position) * glm::mat4_cast(pose[i].rotation);
            // For a root the parent is negative and this turns into a huge index; each use below
            // is guarded by a check of the sign.
            const auto parent = static_cast<std::size_t>(part.parent);
            node[i] = part.parent < 0 ? local : node[parent] * local;
            // Asked again on every call, since one of the steps renames the child.
            const bool named = part.name == wings.name();
            shown[i] = (named ? wings.activeInHierarchy() : part.visible) &&
                       std::find(r.hiddenParts.begin(), r.hiddenParts.end(), part.name) == r.hiddenParts.end() &&
                       (part.parent < 0 || shown[parent]);
            // Parts without a shape still place and hide their children but give no mesh. The
            // scale is multiplied in before the object's matrix; float products depend on the
            // grouping, and the comparison is exact, so this order must stay.
            if (part.primitive && shown[i])
                items.push_back({*part.primitive, o.localToWorld() * glm::scale(node[i], part.scale), part.color, {}});
        }
        return items;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and cannot be reordered freely: positions, hidden parts and
    // clip times carry over. Tilt, for example, advances to 0.2, 0.4 and 0.7, past its key at 0.5,
    // and then to 1.1, which wraps to 0.1.
    const std::vector<Step> steps = {
        {"at rest", [] {}},
        {"nothing changed", [] {}},
        {"a clip plays", [&] { lift.play("lift"); }},
        {"its time goes on", [&] { lift.advance(0.25f); }},
        {"the object moves", [&] { o.setLocalPosition({-3, 1, 4}); }},
        {"nothing changed", [] {}},
        {"the object turns", [&] { o.setLocalEulerAngles({0, 35, 0}); }},
        {"a child shows the wings", [&] { wings.setActive(true); }},
        {"and its clip poses them", [&] { flap.play("flap"); flap.advance(0.5f); }},
        {"the child's name no longer names them", [&] { wings.setName("Feathers"); }},
        {"its name back, the body hidden", [&] {
             // Before this step only the body is shown and after it only the wing, so the mesh
             // count stays at 1 and just the matrix and colour can reveal a stale list.
             wings.setName("Wings");
             r.hiddenParts = {"Body"};
         }},
        {"the clip ends in its last pose", [&] { lift.advance(2.0f); }},
        {"nothing changed", [] {}},
        {"the wings' clip stops and they rest", [&] { flap.stop("flap"); }},
        {"a clip of the root moves every part", [&] { flap.play("tilt"); flap.advance(0.2f); }},
        {"its time goes on", [&] { flap.advance(0.2f); }},
        {"past a key", [&] { flap.advance(0.3f); }},
        {"round the loop's end", [&] { flap.advance(0.4f); }},
        {"the wings' own clip again", [&] { flap.play("flap"); }},
        {"another model", [&] { r.model = "pole"; }},
        {"back to the first", [&] { r.model = "blob"; }},
    };
    for (const Step& step : steps) {
        step.change();
        const RenderList list = build();
        const std::vector<MeshItem> want = expected();
        // This check ends the test on a mismatch, so the loop below cannot read past the end of
        // the shorter list.
        ASSERT_EQ(list.meshes.size(), want.size()) << step.what;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(list.meshes[i].primitive, want[i].primitive) << step.what << ", part " << i;
            // No tolerance here: parts that were kept have to equal the fresh ones in every bit.
            EXPECT_EQ(list.meshes[i].model, want[i].model) << step.what << ", part " << i;
            EXPECT_EQ(list.meshes[i].color, want[i].color) << step.what << ", part " << i;
        }
    }
}

TEST_F(ModelDrawTest, MissingModelIsAnEngineErrorOnceAndDrawsNothing) {
    world.createObject("Ghost").add<ModelRenderer>().model = "nothing_here";
    // Capturing starts before the first build, as that is the one expected to report; the second
    // build should add nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(build().meshes.empty());
    build();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("morphcity: ModelRenderer on Ghost: "), std::string::npos) << errors;
    // The second search starts one character after the first hit, so it finds only a repeated
    // report. If there were no report at all this check would pass too, so it relies on the one
    // above.
    EXPECT_EQ(errors.find("ModelRenderer", errors.find("ModelRenderer") + 1), std::string::npos)
        << "reported once: " << errors;
    EXPECT_TRUE(traced("log").empty()) << "the game's own log is not for engine errors";
}

}  // namespace
}  // namespace mc
