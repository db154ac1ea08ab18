/*
 * Draws small scenes through a real OpenGL ES context into an off-screen target and compares the
 * pixels read back with colours worked out from the scene's own numbers. Helpers build a
 * RenderList, a test changes one part of it, and the camera's worldToScreen tells which pixel to
 * look at. Context and renderer are shared by a suite, while the target belongs to one test. Frame
 * counters such as the number of draw calls describe the latest render, so they are read right
 * after it. Where no context can be made, the tests are skipped.
 */
#include "app/render/Renderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/GlContext.h"
#include "app/render/RenderTarget.h"

namespace mc::app {
namespace {

// The cameras use this as their screen size too, so a result of worldToScreen is directly a pixel
// position in the picture.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A picture read back from GL: bottom row first, like screen pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::ivec3 at(int x, int y) const {
        // Four bytes per pixel: (3, 2) in a picture 160 wide starts at (2 * 160 + 3) * 4 = 1292.
        // The position must lie inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    glm::ivec3 at(Vec3 screen) const {
        // Pixel x covers the range from x up to x + 1, so 60.7 belongs to pixel 60. The depth in z
        // is ignored here; a point behind the camera has to be ruled out by the caller.
        return at(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }
};

glm::ivec3 bytes(Vec3 c) {
    // Clamps before scaling, as an 8-bit target does. The lit ground comes out as (46, 116, 46)
    // and the lit red box as (231, 0, 0).
    return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// The default leaves room for rounding in the shader and the target. Tests of flat UI shapes pass
// 0 to ask for exact values.
void expectColor(glm::ivec3 got, glm::ivec3 want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance) << "got " << got.r << "," << got.g << "," << got.b;
    EXPECT_NEAR(got.g, want.g, tolerance) << "got " << got.r << "," << got.g << "," << got.b;
    EXPECT_NEAR(got.b, want.b, tolerance) << "got " << got.r << "," << got.g << "," << got.b;
}

// The known scene: a camera 2 units up looking along +Z at a red box on a green ground, lit from
// above and behind the camera, so the box's front and the ground both get cos 45° of the light.
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGround{0.2f, 0.5f, 0.2f, 1.0f};
const Vec3 kAmbient{0.2f};
const Vec3 kBoxFront{-2.0f, 1.0f, -1.0f};   // centre of the face that looks at the camera
// The scene sets only the light's direction, so this value also rests on the light's default
// colour and intensity.
const float kLit = 0.2f + std::sqrt(0.5f);  // ambient + diffuse on both lit faces

RenderCamera sceneCamera() {
    RenderCamera c;
    c.view.position = {0.0f, 2.0f, -10.0f};
    c.view.fieldOfView = 60.0f;
    c.view.farClip = 500.0f;
    c.view.screenSize = {kWidth, kHeight};
    c.clear = CameraClear::Sky;
    c.skyTop = {0.1f, 0.3f, 0.9f, 1.0f};
    c.skyHorizon = {0.6f, 0.7f, 0.9f, 1.0f};
    c.skyGround = {0.3f, 0.3f, 0.3f, 1.0f};
    return c;
}

Mat4 trs(Vec3 t, Vec3 s) {
    // The scale acts first, then the move: with {-2, 1, 0} and {2, 2, 2} the box corner (0.5, 0.5,
    // -0.5) goes to (1, 1, -1) and then to (-1, 2, -1).
    return glm::scale(glm::translate(Mat4(1.0f), t), s);
}

// Tests reach into this list by position: mesh 0 is the ground, mesh 1 the red box and camera 0
// the one camera. Keep that order when adding to it.
RenderList knownScene() {
    RenderList list;
    list.cameras.push_back(sceneCamera());
    list.light.direction = {0.0f, -1.0f, 1.0f};
    list.ambient = Color(kAmbient, 1.0f);
    list.meshes.push_back({Primitive::Plane, trs({0, 0, 0}, {20, 1, 20}), kGround, {}});
    list.meshes.push_back({Primitive::Box, trs({-2, 1, 0}, {2, 2, 2}), kRed, {}});
    return list;
}

// Without meshes and with a plain black clear, whatever is bright in the picture comes from the UI
// under test.
RenderList blackScreen() {
    RenderList list;
    RenderCamera c = sceneCamera();
    c.clear = CameraClear::Color;
    c.clearColor = {0, 0, 0, 1};
    list.cameras.push_back(c);
    return list;
}

class RendererTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        // The context must exist before the renderer, which makes its GL objects in it. A missing
        // context leaves the renderer null as well, and the reason is kept for the skip message.
        gl_ = GlContext::create(kWidth, kHeight, error).release();
        if (!gl_) {
            why_ = error;
            return;
        }
        renderer_ = Renderer::create({}, error).release();
        if (!renderer_) why_ = error;
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the context that holds its GL objects still exists.
        delete renderer_;
        delete gl_;
        renderer_ = nullptr;
        gl_ = nullptr;
    }
    void SetUp() override {
        // A machine without a context skips the tests, but a renderer that cannot be made on a
        // working context is a failure.
        if (!gl_) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why_;
        ASSERT_NE(renderer_, nullptr) << why_;
    }

    // Draws one frame and reads it back. The target is resized on each call, so one test can
    // render several lists or sizes in turn.
    Picture render(const RenderList& list, int width = kWidth, int height = kHeight) {
        std::string error;
        // An ASSERT needs a function that returns nothing, so a failed resize is recorded here and
        // the call goes on.
        EXPECT_TRUE(target_.resize(width, height, error)) << error;
        renderer_->drawTo(target_, list);
        Picture p{width, height, target_.readPixels()};
        // Asked after the pixels are read, so that an error raised by drawing or by reading shows
        // up in the test that caused it.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return p;
    }

    static inline GlContext* gl_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string why_;
    // Destroyed with each test's fixture, so it is gone before the suite's teardown deletes the
    // context.
    RenderTarget target_;
};

TEST_F(RendererTest, SkyAboveGroundBelowAndTheBoxWhereTheCameraPutsIt) {
    const RenderList list = knownScene();
    const Picture p = render(list);
    const CameraView& view = list.cameras[0].view;

    // Top centre: between the horizon colour and the top colour of the sky.
    const glm::ivec3 top = p.at(kWidth / 2, kHeight - 1);
    const glm::ivec3 horizon = bytes(Vec3(list.cameras[0].skyHorizon)),
                     zenith = bytes(Vec3(list.cameras[0].skyTop));
    // The bounds are sorted per channel because red and green fall from the horizon to the top
    // while blue is 0.9 at both.
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_GE(top[ch], std::min(horizon[ch], zenith[ch]) - 2) << ch;
        EXPECT_LE(top[ch], std::max(horizon[ch], zenith[ch]) + 2) << ch;
    }
    expectColor(p.at(kWidth / 2, 2), bytes(Vec3(kGround) * kLit));

    const Vec3 s = view.worldToScreen(kBoxFront);
    // A positive z means the point is in front of the camera; otherwise x and y would name no
    // visible pixel.
    ASSERT_GT(s.z, 0.0f);
    ASSERT_LT(s.x, kWidth / 2.0f);  // left of the centre, as the box is
    expectColor(p.at(s), bytes(Vec3(kRed) * kLit));
    // Just past the box's right edge (x = -1) the ground shows again.
    expectColor(p.at(view.worldToScreen({-0.8f, 0.2f, -1.0f})), bytes(Vec3(kGround) * kLit));
}

TEST_F(RendererTest, MirroredBoxLooksLikeTheBox) {
    RenderList list = knownScene();
    // The negative x scale gives the matrix a determinant of -8, which reverses the winding of
    // each triangle. Unless the renderer allows for that, culling drops the front faces and shows
    // the inside. The box is symmetric, so it covers the same pixels as before.
    list.meshes[1].model = trs({-2, 1, 0}, {-2, 2, 2});
    const Picture p = render(list);
    expectColor(p.at(list.cameras[0].view.worldToScreen(kBoxFront)), bytes(Vec3(kRed) * kLit));
}

TEST_F(RendererTest, GrayscaleTurnsTheBoxGreyByItsLuminance) {
    RenderList list = knownScene();
    list.cameras[0].grayscale = true;
    const Picture p = render(list);
    const glm::ivec3 box = p.at(list.cameras[0].view.worldToScreen(kBoxFront));
    EXPECT_NEAR(box.r, box.g, 1);
    EXPECT_NEAR(box.g, box.b, 1);
    // Pure red counts with its luminance weight of 0.299, which gives 0.299 * 0.907 * 255, about
    // 69.
    EXPECT_NEAR(box.r, 0.299f * kLit * 255.0f, 3);
}

TEST_F(RendererTest, GrayscaleBelongsToOneCamera) {
    RenderList list = knownScene();
    RenderCamera left = list.cameras[0];
    // The viewport is a fraction of the screen: x, y, width, height. Both cameras show the whole
    // scene in their own half, so the box appears twice and only the left one may turn grey.
    left.view.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    left.grayscale = true;
    RenderCamera right = left;
    right.view.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.grayscale = false;
    list.cameras = {left, right};
    const Picture p = render(list);

    const glm::ivec3 grey = p.at(left.view.worldToScreen(kBoxFront));
    const glm::ivec3 red = p.at(right.view.worldToScreen(kBoxFront));
    EXPECT_LT(left.view.worldToScreen(kBoxFront).x, kWidth / 2.0f);
    EXPECT_GT(right.view.worldToScreen(kBoxFront).x, kWidth / 2.0f);
    EXPECT_NEAR(grey.r, grey.g, 1);
    expectColor(red, bytes(Vec3(kRed) * kLit));
}

TEST_F(RendererTest, GrayscaleOverADepthOnlyCameraGreysThePictureBelowIt) {
    RenderList list = knownScene();
    RenderCamera overlay = list.cameras[0];
    // Depth 1 places the overlay after the scene's camera, and DepthOnly keeps the colours already
    // drawn. The grey expected at the box is about 69, well above the limit of 40 below.
    overlay.depth = 1.0f;
    overlay.clear = CameraClear::DepthOnly;
    overlay.grayscale = true;
    list.cameras.push_back(overlay);
    const Picture p = render(list);
    const glm::ivec3 box = p.at(list.cameras[0].view.worldToScreen(kBoxFront));
    EXPECT_NEAR(box.r, box.g, 1);
    EXPECT_GT(box.r, 40);  // the red was there, turned grey, not lost to a clear
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndOnlyWhenEnabled) {
    RenderCamera red = sceneCamera();
    red.clear = CameraClear::Color;
    red.clearColor = {1, 0, 0, 1};
    red.depth = 1.0f;
    RenderCamera green = red;
    green.clearColor = {0, 1, 0, 1};
    green.depth = 0.0f;
    RenderList list;
    // Red comes first in the list but has the greater depth, so it is drawn last and covers green.
    // List order alone would give green.
    list.cameras = {red, green};
    expectColor(render(list).at(10, 10), {255, 0, 0});
    list.cameras[0].depth = -1.0f;
    expectColor(render(list).at(10, 10), {0, 255, 0});
    // Red would win again at this depth, so the green result below is due to the disabled flag
    // alone.
    list.cameras[0].depth = 1.0f;
    list.cameras[0].enabled = false;
    expectColor(render(list).at(10, 10), {0, 255, 0});
    EXPECT_EQ(renderer_->lastFrame().cameras, 1);
}

TEST_F(RendererTest, FogFadesTheBoxTowardsTheFogColour) {
    RenderList list = knownScene();
    list.fog = {true, {0.0f, 0.0f, 1.0f, 1.0f}, 5.0f, 15.0f};
    const Picture p = render(list);
    const CameraView& view = list.cameras[0].view;
    // Fog runs from 5 to 15 along the straight distance to the eye. Here that is the root of 4 + 1
    // + 81, about 9.27, so f is 0.427 and the box becomes about 132 red and 109 blue. Depth along
    // the view axis would be 9 and f 0.4, too far off for the tolerance.
    const float f = (glm::distance(kBoxFront, view.position) - 5.0f) / 10.0f;
    const Vec3 want = glm::mix(Vec3(kRed) * kLit, Vec3(list.fog.color), f);
    expectColor(p.at(view.worldToScreen(kBoxFront)), bytes(want), 4);
}

TEST_F(RendererTest, SeeThroughBoxBlendsOverWhatIsBehind) {
    RenderList list = knownScene();
    list.meshes.push_back({Primitive::Box, trs({-2, 1, -3}, {1, 1, 1}), {0, 0, 1, 0.5f}, {}});
    const Picture p = render(list);
    // The middle of the small box's front face, at z = -3 - 0.5. The line of sight through it goes
    // on to hit the red box, and both faces look the same way and so get the same light. Half of
    // each gives about 116 red and 116 blue.
    const Vec3 s = list.cameras[0].view.worldToScreen({-2.0f, 1.0f, -3.5f});
    expectColor(p.at(s), bytes(glm::mix(Vec3(kRed) * kLit, Vec3(0, 0, 1) * kLit, 0.5f)), 4);
}

TEST_F(RendererTest, EmissiveIsAddedUnlit) {
    RenderList list = knownScene();
    // With no light and no ambient the red surface adds nothing, so what remains is the emissive
    // colour: 0.6 * 255 = 153 green.
    list.light.intensity = 0.0f;
    list.ambient = {0, 0, 0, 1};
    list.meshes[1].emissive = {0.0f, 0.6f, 0.0f, 1.0f};
    const Picture p = render(list);
    expectColor(p.at(list.cameras[0].view.worldToScreen(kBoxFront)), bytes({0.0f, 0.6f, 0.0f}));
}

TEST_F(RendererTest, LinesParticlesAndWorldTextDrawUnlitWhereProjected) {
    RenderList list = knownScene();
    const CameraView& view = list.cameras[0].view;
    // A line through three points, 0.5 wide. The sample below lies between the first two, away
    // from the joint.
    list.lines.push_back({{{-6, 3.5f, 5}, {0, 3.5f, 5}, {6, 3.5f, 5}}, 0.5f, {1, 1, 0, 1}});
    list.particles.push_back({{{4, 1.5f, 5}}, 1.5f, {1, 0, 1, 1}});
    WorldText text;
    text.text = "MC";
    text.model = glm::translate(Mat4(1.0f), Vec3{-4, 6, 5});
    text.size = 3.0f;
    text.color = {0, 1, 1, 1};
    list.texts.push_back(text);
    const Picture p = render(list);

    // Full 255 values prove that no light is applied: shading as on the box would leave about 231,
    // outside the tolerance.
    expectColor(p.at(view.worldToScreen({-3, 3.5f, 5})), {255, 255, 0});
    expectColor(p.at(view.worldToScreen({4, 1.5f, 5})), {255, 0, 255});
    const Vec3 anchor = view.worldToScreen({-4, 6, 5});
    // A single pixel at the anchor could fall between letters, so the matching pixels in a square
    // of 25 by 25 around it are counted.
    int cyan = 0;
    for (int y = -12; y <= 12; ++y) {
        for (int x = -12; x <= 12; ++x) {
            const glm::ivec3 c = p.at(static_cast<int>(anchor.x) + x, static_cast<int>(anchor.y) + y);
            if (c.r < 100 && c.g > 200 && c.b > 200) ++cyan;  // no sky pixel is that green
        }
    }
    EXPECT_GT(cyan, 20);
}

TEST_F(RendererTest, ThousandsOfBoxesAreOneDrawCallPerKindAndFacing) {
    RenderList list = knownScene();
    for (int i = 0; i < 2000; ++i) {
        // Fifty to a row in 40 rows: x runs from -50 to 48 and z from 20 to 98. Their grey differs
        // from the red box, yet they share its draw call, so colour must not split a batch.
        list.meshes.push_back({Primitive::Box,
                               trs({(i % 50) * 2.0f - 50.0f, 0.5f, 20.0f + (i / 50) * 2.0f}, Vec3(1)),
                               {0.5f, 0.5f, 0.5f, 1.0f},
                               {}});
    }
    list.meshes.push_back({Primitive::Sphere, trs({3, 1, 0}, Vec3(1)), kRed, {}});
    // Mirrored in x, this box needs the opposite winding and therefore a draw call of its own.
    list.meshes.push_back({Primitive::Box, trs({5, 1, 0}, {-1, 1, 1}), kRed, {}});
    render(list);
    EXPECT_EQ(renderer_->lastFrame().meshDrawCalls, 4);  // plane, boxes, mirrored box, sphere
    // Batches are drawn once for each camera, so a second identical camera doubles the count.
    list.cameras.push_back(list.cameras[0]);
    render(list);
    EXPECT_EQ(renderer_->lastFrame().meshDrawCalls, 8);
}

TEST_F(RendererTest, ItemsOutsideTheViewAreLeftOutAndTheirPictureIsTheSame) {
    const Picture before = render(knownScene());
    RenderList list = knownScene();
    // Behind the camera, beyond the far clip, far to the side and below the ground: none can show.
    for (const Vec3 at : {Vec3{0, 2, -30}, Vec3{0, 2, 900}, Vec3{400, 2, 10}, Vec3{0, -300, 10}})
        list.meshes.push_back({Primitive::Sphere, trs(at, Vec3(2)), kRed, {}});
    render(list);
    // The list holds no visible sphere, so a third call would mean that at least one of the four
    // was kept.
    EXPECT_EQ(renderer_->lastFrame().meshDrawCalls, 2);  // the plane and the box
    const Picture after = render(list);
    EXPECT_EQ(after.rgba, before.rgba);
}

TEST_F(RendererTest, AStretchedItemWhoseCentreIsOutOfViewStillDraws) {
    RenderList list = knownScene();
    // A long thin wall centred far to the left, reaching across the view; and a sheared one.
    list.meshes.push_back({Primitive::Capsule, trs({-60, 1, 5}, {0.5f, 0.5f, 0.5f}), kRed, {}});
    // Factors on the right act first on the mesh: it is stretched along its own y, then turned so
    // that y lies along x, then halved and moved. The half length is 260 * 0.5 = 130, so the wall
    // reaches from x = -190 to 70.
    list.meshes.back().model =
        list.meshes.back().model * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1));
    list.meshes.back().model = glm::scale(list.meshes.back().model, {1.0f, 260.0f, 1.0f});
    Mat4 shear(1.0f);
    // glm indexes by column and then row, so this adds 80 * y to x. With y from -1 to 1 the axis
    // runs from x = -140 to 20, although the diagonal of the matrix shows no stretching at all.
    shear[1][0] = 80.0f;  // x grows with y: the cylinder leans across the whole view
    list.meshes.push_back({Primitive::Cylinder, trs({-60, 1, 8}, Vec3(1)) * shear, kRed, {}});
    render(list);
    // Ground, box, capsule and cylinder. A visibility test that looked at the centre alone would
    // drop the last two.
    EXPECT_EQ(renderer_->lastFrame().meshDrawCalls, 4);
}

struct FillCase {
    const char* name;
    UiFill fill;
    // Horizontal counts 0 as left and 1 as right, Vertical 0 as bottom and 1 as top. For Radial 0
    // starts at the bottom and 2 at the top.
    int origin;
    // The covered part from 0 to 1. The case without a fill mode passes 0 and still expects the
    // whole image, so the amount must not matter there.
    float amount;
    // Direction as seen on the screen: a quarter clockwise from the bottom sweeps towards the left
    // and covers the left-bottom point. Only Radial cases vary it.
    bool clockwise;
    // Which of four sample points (left-bottom, right-bottom, right-top, left-top quarter
    // centres of the image) are covered.
    bool covered[4];
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the context, the renderer and the skipping from RendererTest and adds the case parameter.
class UiFillTest : public RendererTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, FillCoversTheRightPartOfTheImage) {
    const FillCase& c = GetParam();
    RenderList list = blackScreen();
    UiImage image;
    image.rect = {40, 20, 80, 80};
    image.fill = c.fill;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    image.clockwise = c.clockwise;
    list.ui.emplace_back(image);
    const Picture p = render(list);
    // The image spans x 40 to 120 and y 20 to 100 with its centre at (80, 60). The samples lie 20
    // pixels from the centre on each axis, far from the edges of half and quarter fills, so exact
    // colours can be asked for.
    const int xs[4] = {60, 100, 100, 60};
    const int ys[4] = {40, 40, 80, 80};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectColor(p.at(xs[i], ys[i]), c.covered[i] ? glm::ivec3(255) : glm::ivec3(0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, UiFillTest,
    testing::Values(
        FillCase{"Whole", UiFill::None, 0, 0.0f, true, {true, true, true, true}},
        FillCase{"HalfFromLeft", UiFill::Horizontal, 0, 0.5f, true, {true, false, false, true}},
        FillCase{"HalfFromRight", UiFill::Horizontal, 1, 0.5f, true, {false, true, true, false}},
        FillCase{"HalfFromBottom", UiFill::Vertical, 0, 0.5f, true, {true, true, false, false}},
        FillCase{"HalfFromTop", UiFill::Vertical, 1, 0.5f, true, {false, false, true, true}},
        FillCase{"EmptyBar", UiFill::Horizontal, 0, 0.0f, true, {false, false, false, false}},
        FillCase{"QuarterClockwiseFromBottom", UiFill::Radial, 0, 0.25f, true, {true, false, false, false}},
        FillCase{
            "QuarterAnticlockwiseFromBottom", UiFill::Radial, 0, 0.25f, false, {false, true, false, false}},
        FillCase{
            "ThreeQuartersClockwiseFromBottom", UiFill::Radial, 0, 0.75f, true, {true, false, true, true}},
        FillCase{"HalfClockwiseFromTop", UiFill::Radial, 2, 0.5f, true, {false, true, true, false}},
        FillCase{"RadialEmpty", UiFill::Radial, 0, 0.0f, true, {false, false, false, false}},
        FillCase{"RadialFull", UiFill::Radial, 3, 1.0f, true, {true, true, true, true}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, HorizontalHalfFillStopsAtTheMiddle) {
    RenderList list = blackScreen();
    UiImage bar;
    bar.rect = {20, 50, 100, 20};
    bar.fill = UiFill::Horizontal;
    bar.fillAmount = 0.5f;
    bar.color = {0, 1, 0, 1};
    list.ui.emplace_back(bar);
    const Picture p = render(list);
    expectColor(p.at(68, 60), {0, 255, 0}, 0);  // just left of the middle at x = 70
    expectColor(p.at(71, 60), {0, 0, 0}, 0);    // just right of it
    expectColor(p.at(21, 60), {0, 255, 0}, 0);
}

TEST_F(RendererTest, SpritesShapeTheirRectangle) {
    RenderList list = blackScreen();
    UiImage circle;
    circle.rect = {10, 10, 60, 60};
    circle.sprite = UiSprite::Circle;
    UiImage ring = circle;
    ring.rect = {90, 10, 60, 60};
    ring.sprite = UiSprite::KnobRing;
    ring.ringWidth = 6.0f;
    list.ui = {circle, ring};
    const Picture p = render(list);
    expectColor(p.at(40, 40), glm::ivec3(255), 0);   // circle's centre
    // The corner pixel is about 39 pixels from the centre, beyond the radius of 30.
    expectColor(p.at(12, 12), glm::ivec3(0), 0);     // its corner
    expectColor(p.at(120, 40), glm::ivec3(0), 0);    // ring's hole
    // The ring covers radii from 24 to 30 around (120, 40); this pixel lies at about 27.5.
    expectColor(p.at(147, 40), glm::ivec3(255), 2);  // on the ring, 3 px inside its edge
}

TEST_F(RendererTest, UiDrawsInListOrderOverTheScene) {
    RenderList list = knownScene();
    UiImage under;
    under.rect = {0, 0, 50, 50};
    under.color = {1, 0, 0, 1};
    UiImage over = under;
    over.rect = {25, 25, 50, 50};
    over.color = {0, 0, 1, 0.5f};
    list.ui = {under, over};
    const Picture p = render(list);
    expectColor(p.at(10, 10), {255, 0, 0});
    // Both rectangles cover 25 to 50, so half-transparent blue mixes evenly with the red below:
    // 128, 0, 128. The reverse order would leave pure red here.
    expectColor(p.at(40, 40), {128, 0, 128}, 2);
}

TEST_F(RendererTest, TextDrawsInsideItsRectangle) {
    RenderList list = blackScreen();
    UiText text;
    text.text = "Hello";
    text.rect = {30, 40, 100, 40};
    text.pixelSize = 30.0f;
    list.ui.emplace_back(text);
    const Picture p = render(list);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Faint edge pixels of the glyphs are left out; only clearly bright ones count on
            // either side.
            if (p.at(x, y).r < 128) continue;
            const bool in = x >= 30 && x < 130 && y >= 40 && y < 80;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, ScreenshotIsTheFrameAtAMultipleWithTheTopRowFirst) {
    RenderList list = knownScene();
    UiImage marker;
    marker.rect = {0, 0, 10, 10};
    marker.color = {1, 1, 1, 1};
    list.ui.emplace_back(marker);
    const std::string path =
        testing::TempDir() + "renderer_screenshot_" + std::to_string(::getpid()) + ".png";
    // A file left over from an earlier run must not stand in for one that was not written.
    std::remove(path.c_str());
    std::string error;
    // Lays the frame out at 80 × 60 and writes it at twice that, so the file is 160 × 120 and the
    // 10 pixel marker takes up 20.
    ASSERT_TRUE(renderer_->saveScreenshot(list, 80, 60, 2, path, error)) << error;

    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr) << path;
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    // Rows count from the top here, unlike in Picture, so h - 6 is the sixth row from the bottom.
    auto pixel = [&](int x, int rowFromTop) {
        const stbi_uc* q = data + (static_cast<std::size_t>(rowFromTop) * w + x) * 3;
        return glm::ivec3(q[0], q[1], q[2]);
    };
    expectColor(pixel(5, h - 6), glm::ivec3(255), 0);  // the UI marker, scaled ×2, at the bottom-left
    expectColor(pixel(25, h - 6), bytes(Vec3(kGround) * kLit));
    EXPECT_GT(pixel(w / 2, 0).b, pixel(w / 2, 0).r);  // sky at the top of the file
    stbi_image_free(data);
    std::remove(path.c_str());
}

TEST_F(RendererTest, ScreenshotTooLargeForGlIsAnError) {
    std::string error;
    EXPECT_FALSE(
        renderer_->saveScreenshot(knownScene(), 100000, 100, 4, testing::TempDir() + "never.png", error));
    EXPECT_NE(error.find("never.png"), std::string::npos) << error;
}

TEST_F(RendererTest, GroundShadowDarkensTheGroundUnderItAndFadesToItsRim) {
    RenderList list = knownScene();
    const Vec3 under{2.0f, 0.0f, 2.0f};
    // Centre on the ground, size 2 by 3, the direction of its length along z, and strength 0.5.
    // Its rim along x is therefore 1 unit from the centre: the samples below at 0.8 and 1.4 lie
    // just inside and clearly outside.
    list.shadows.push_back({under, {2.0f, 3.0f}, {0.0f, 1.0f}, 0.5f});
    const Picture p = render(list);
    const CameraView& view = list.cameras[0].view;
    const glm::ivec3 ground = bytes(Vec3(kGround) * kLit);
    // At its middle the ground keeps half its colour; beyond its rim the ground is untouched.
    expectColor(p.at(view.worldToScreen(under)), glm::ivec3(Vec3(ground) * 0.5f), 4);
    expectColor(p.at(view.worldToScreen(under + Vec3(1.4f, 0, 0))), ground);
    const glm::ivec3 nearRim = p.at(view.worldToScreen(under + Vec3(0.8f, 0, 0)));
    EXPECT_GT(nearRim.g, p.at(view.worldToScreen(under)).g + 3);
    EXPECT_LT(nearRim.g, ground.g);
    // The box in front of nothing keeps its colour: a shadow only lies on what is under it.
    expectColor(p.at(view.worldToScreen(kBoxFront)), bytes(Vec3(kRed) * kLit));
    // Shadows stay out of the mesh count, which is still the ground and the box.
    EXPECT_EQ(renderer_->lastFrame().meshDrawCalls, 2);
}

// A building 10 m wide, deep and tall with 2 × 3 m window cells, seen from in front and above.
struct Building {
    RenderList list;
    // Half the height above zero, so the 10 m box stands on the ground and its front face lies at
    // z = 5.
    Vec3 centre{0.0f, 5.0f, 10.0f};

    explicit Building(float glow) {
        RenderCamera c = sceneCamera();
        c.view.position = {0.0f, 16.0f, -9.0f};
        // Looks down from 16 m towards a point inside the building, which brings both the roof and
        // the front into view.
        c.view.rotation = lookRotation(Vec3{0.0f, 8.0f, 10.0f} - c.view.position);
        c.skyTop = {0.05f, 0.05f, 0.12f, 1.0f};
        c.skyHorizon = {0.1f, 0.1f, 0.2f, 1.0f};
        list.cameras.push_back(c);
        list.light.direction = {0.0f, -1.0f, 1.0f};
        list.ambient = Color(kAmbient, 1.0f);
        // The tests use 0 for day, when no pane is lit, and 1 for night.
        list.windowGlow = glow;
        list.meshes.push_back({Primitive::Plane, trs({0, 0, 0}, {20, 1, 20}), kGround, {}});
        // The last two values are the window cell and the glass colour. A 10 m front holds five
        // columns of 2 m, and three full rows of 3 m.
        list.meshes.push_back({Primitive::Box,
                               trs(centre, Vec3(10.0f)),
                               {0.7f, 0.65f, 0.6f, 1.0f},
                               {},
                               {2.0f, 3.0f},
                               {0.3f, 0.4f, 0.5f, 1.0f}});
    }
    // The front face's point at `u` metres from its left edge and `v` up from the ground.
    Vec3 front(float u, float v) const { return {u - 5.0f, v, 5.0f}; }
    const CameraView& view() const { return list.cameras[0].view; }
};

TEST_F(RendererTest, WindowsShowOnTheFourSidesAndNotOnTheRoof) {
    Building day(0.0f);
    const Picture with = render(day.list);
    Building plain(0.0f);
    // A cell size of zero turns the windows off, which gives the plain wall to compare with.
    plain.list.meshes[1].windows = {0.0f, 0.0f};
    const Picture without = render(plain.list);
    const CameraView& view = day.view();

    // The roof is the same with or without windows.
    for (const Vec3 roof : {Vec3{0, 10, 10}, Vec3{-3, 10, 7}, Vec3{3.5f, 10, 13}}) {
        const Vec3 s = view.worldToScreen(roof);
        ASSERT_GT(s.z, 0.0f);
        // Exact equality, since the roof must not receive even a faint trace of the pattern.
        expectColor(with.at(s), without.at(s), 0);
    }
    // On the front every pane is glass and every frame between panes is darker than the wall.
    const glm::ivec3 wall = without.at(view.worldToScreen(day.front(5.0f, 5.0f)));
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The middle of a pane, 1 m into its 2 m cell: column 2, row 1 is the point 5 m along
            // and 4.65 m up. The frame sample below is 0.35 m into the same cell.
            const glm::ivec3 pane =
                with.at(view.worldToScreen(day.front(column * 2.0f + 1.0f, row * 3.0f + 1.65f)));
            const glm::ivec3 frame =
                with.at(view.worldToScreen(day.front(column * 2.0f + 0.35f, row * 3.0f + 1.65f)));
            EXPECT_LT(pane.r, wall.r - 30) << column << "," << row;
            EXPECT_LT(frame.r, wall.r - 10) << column << "," << row;
            EXPECT_GT(pane.b, pane.r) << "glass is bluish " << column << "," << row;
        }
    }
    // Between two columns of cells the wall shows as it is.
    expectColor(with.at(view.worldToScreen(day.front(2.0f, 1.0f))),
                without.at(view.worldToScreen(day.front(2.0f, 1.0f))), 6);
}

TEST_F(RendererTest, AtNightSomeWindowsGlowAndTheSameOnesEveryFrame) {
    Building night(1.0f);
    const Picture first = render(night.list);
    const Picture again = render(night.list);
    // Which windows glow must not depend on time or on a running random state, or they would
    // flicker from frame to frame.
    EXPECT_EQ(first.rgba, again.rgba);
    Building day(0.0f);
    const Picture unlit = render(day.list);
    int lit = 0;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            const Vec3 s = night.view().worldToScreen(night.front(column * 2.0f + 1.0f, row * 3.0f + 1.65f));
            const glm::ivec3 pane = first.at(s);
            // A lit pane is warm, with red well above blue, whereas plain glass is bluish. The two
            // conditions together keep a bright wall or daylight glass from counting.
            if (pane.r > 170 && pane.r > pane.b + 40) {
                ++lit;
            } else {
                expectColor(pane, unlit.at(s), 2);  // an unlit window is glass as by day
            }
        }
    }
    // Of the 15 sampled panes some must be lit and some dark; the range leaves room for the
    // pattern to change without pinning it.
    EXPECT_GE(lit, 2);
    EXPECT_LE(lit, 11);
    // Another building elsewhere lights other windows, so that streets do not repeat.
    Building moved(1.0f);
    moved.list.meshes[1].model = trs(moved.centre + Vec3(37.0f, 0, 0), Vec3(10.0f));
    // The camera moves along by the same 37 m, so the building keeps its place in the picture.
    moved.list.cameras[0].view.position.x += 37.0f;
    EXPECT_NE(render(moved.list).rgba, first.rgba);
}

}  // namespace
}  // namespace mc::app
