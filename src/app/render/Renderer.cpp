/*
 * Draws a frame by running the passes over the enabled cameras in depth order and then laying the
 * UI over the whole picture. Whatever framebuffer is bound when draw() starts is the output, which
 * is how drawTo() and saveScreenshot() reuse it for offscreen pictures. A grayscale camera takes a
 * detour through cameraTarget and is copied back by the screen pass. The passes, the font atlas
 * and that target live in Impl and are set up by create(), which needs a current GL context.
 */
#include "app/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "app/render/MeshPass.h"
#include "app/render/OverlayPass.h"
#include "app/render/PngWriter.h"
#include "app/render/RenderTarget.h"
#include "app/render/ScreenPass.h"
#include "app/render/ShadowPass.h"
#include "app/render/StartTimings.h"
#include "app/render/UiPass.h"

namespace mc::app {
namespace {

// A camera's rectangle in pixels: `x0..x1` × `y0..y1` as given, and clipped to the picture.
struct PixelBox {
    // The end edges are exclusive, so x1 - x0 is the width and equal edges mean empty.
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rounds both edges instead of the size, so cameras side by side meet without gap or overlap. On a
// picture 5 pixels wide, halves become 0..3 and 3..5; rounding the widths would give 3 and 3.
PixelBox cameraBox(const ViewportRect& v, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return {static_cast<int>(std::lround(v.x * w)), static_cast<int>(std::lround(v.y * h)),
            static_cast<int>(std::lround((v.x + v.w) * w)), static_cast<int>(std::lround((v.y + v.h) * h))};
}

PixelBox clipped(PixelBox b, int width, int height) {
    return {std::clamp(b.x0, 0, width), std::clamp(b.y0, 0, height), std::clamp(b.x1, 0, width),
            std::clamp(b.y1, 0, height)};
}

}  // namespace

// The destructor deletes the atlas and the passes free their own objects, so the context must
// still be current when the renderer goes.
struct Renderer::Impl {
    MeshPass meshes;
    ShadowPass shadows;
    OverlayPass overlay;
    ScreenPass screen;
    UiPass ui;
    GLuint atlas = 0;
    RenderTarget cameraTarget;  // a grayscale camera's picture before the effect
    // Points into the list given to draw(), so it means nothing after that call; kept as a member
    // to reuse its storage.
    std::vector<const RenderCamera*> order;

    ~Impl() { glDeleteTextures(1, &atlas); }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(const RendererSettings& settings, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    {
        StartPhase phase("font");
        if (settings.fontPath.empty()) {
            r->font_ = Font::builtIn();
        } else if (!(r->font_ = Font::load(settings.fontPath, error))) {
            return nullptr;
        }
    }
    Impl& impl = *r->impl_;
    {
        StartPhase phase("shaders");
        // Stops at the first pass that fails, with that pass's message in `error`; the half-built
        // renderer is freed on return.
        if (!impl.meshes.init(error) || !impl.shadows.init(error) || !impl.overlay.init(error) ||
            !impl.screen.init(error) || !impl.ui.init(error))
            return nullptr;
    }
    // The mipmaps come with the atlas: a software driver takes a third of a second to make them.
    StartPhase phase("font atlas uploaded");
    const Font& font = *r->font_;
    glGenTextures(1, &impl.atlas);
    glBindTexture(GL_TEXTURE_2D, impl.atlas);
    // Atlas rows are single bytes packed tight, while GL assumes rows padded to four bytes by
    // default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    int w = font.atlasWidth(), h = font.atlasHeight();
    // Entry 0 holds GL level 1, half the atlas's size. Sides halve but stay at least 1, as GL
    // requires: 512x256 goes to 256x128, and on down to 2x1 and 1x1.
    for (std::size_t level = 0; level < font.mipmaps().size(); ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.mipmaps()[level].data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return r;
}

void Renderer::draw(const RenderList& list, int width, int height, float uiScale) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;
    Impl& impl = *impl_;
    GLint outerBinding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outerBinding);
    const auto outer = static_cast<GLuint>(outerBinding);

    // Sorts the meshes once for the whole frame; the cameras below draw from those batches.
    impl.meshes.prepare(list);
    impl.order.clear();
    for (const RenderCamera& c : list.cameras) {
        if (c.enabled) impl.order.push_back(&c);
    }
    // Lower depths draw first, so higher ones land on top; the stable sort keeps the list's order
    // between equal depths.
    std::stable_sort(impl.order.begin(), impl.order.end(),
                     [](const RenderCamera* a, const RenderCamera* b) { return a->depth < b->depth; });

    // The colour mask limits clears as well as draws.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    for (const RenderCamera* camera : impl.order) {
        const PixelBox box = cameraBox(camera->view.viewport, width, height);
        const PixelBox clip = clipped(box, width, height);
        if (clip.empty()) continue;
        // A copy, because the list is const and the view needs this picture's size.
        CameraView view = camera->view;
        view.screenSize = {static_cast<float>(width), static_cast<float>(height)};

        std::string error;
        // If the target cannot be made, the camera is drawn in colour straight to the output.
        const bool gray = camera->grayscale && impl.cameraTarget.resize(box.width(), box.height(), error);
        if (gray) {
            impl.cameraTarget.bind();
            glViewport(0, 0, box.width(), box.height());
            // The target covers the unclipped box, so the projection keeps its shape, and the clip
            // moves into the box's own coordinates: a box starting at -10 clipped to 0 gives a
            // scissor starting at 10.
            glScissor(clip.x0 - box.x0, clip.y0 - box.y0, clip.width(), clip.height());
            if (camera->clear == CameraClear::DepthOnly || camera->clear == CameraClear::Nothing) {
                // The effect greys what is under the camera too, so start from the picture so far.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, outer);
                glBlitFramebuffer(clip.x0, clip.y0, clip.x1, clip.y1, clip.x0 - box.x0, clip.y0 - box.y0,
                                  clip.x1 - box.x0, clip.y1 - box.y0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                // Binds for reading and drawing again, undoing the read binding used for the copy.
                glBindFramebuffer(GL_FRAMEBUFFER, impl.cameraTarget.framebuffer());
                // The target's depth belongs to an earlier picture, so it is cleared even for a
                // camera that clears nothing.
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, outer);
            glViewport(box.x0, box.y0, box.width(), box.height());
            glScissor(clip.x0, clip.y0, clip.width(), clip.height());
        }
        // Clears ignore the viewport and obey only the scissor; without it a camera's clear would
        // wipe its neighbours.
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (camera->clear) {
            case CameraClear::Color:
                glClearColor(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b,
                             camera->clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Sky:
                // Colour is left to the sky draw; only depth needs clearing.
                glClear(GL_DEPTH_BUFFER_BIT);
                impl.screen.drawSky(*camera, view);
                ++stats_.drawCalls;
                break;
            case CameraClear::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        // Shadows darken the opaque picture and show through what is see-through.
        const int opaqueCalls = impl.meshes.drawOpaque(list, *camera, view);
        // The counts go into separate variables to fix the order, since C++ does not say which
        // operand of a sum is called first.
        const int shadowCalls = impl.shadows.draw(list, view);
        const int meshCalls = opaqueCalls + impl.meshes.drawSeeThrough(list, *camera, view);
        stats_.meshDrawCalls += meshCalls;
        stats_.drawCalls += meshCalls + shadowCalls + impl.overlay.draw(list, view, *font_, impl.atlas);
        if (gray) {
            // The same viewport as a direct draw, so the gray picture lands exactly on the
            // camera's box.
            glBindFramebuffer(GL_FRAMEBUFFER, outer);
            glViewport(box.x0, box.y0, box.width(), box.height());
            glScissor(clip.x0, clip.y0, clip.width(), clip.height());
            impl.screen.drawGrayscale(impl.cameraTarget.colorTexture());
            ++stats_.drawCalls;
        }
        // Turned off for the next camera's copy, which the scissor would otherwise clip, and for
        // the UI.
        glDisable(GL_SCISSOR_TEST);
        ++stats_.cameras;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outer);
    glViewport(0, 0, width, height);
    stats_.drawCalls += impl.ui.draw(list.ui, width, height, uiScale, *font_, impl.atlas);
}

// draw() takes the bound framebuffer as its output, so binding the target first is what redirects
// it. The caller's binding is put back afterwards.
void Renderer::drawTo(RenderTarget& target, const RenderList& list, float uiScale) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    target.bind();
    draw(list, target.width(), target.height(), uiScale);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool Renderer::saveScreenshot(const RenderList& list, int screenWidth, int screenHeight, int multiple,
                              const std::string& path, std::string& error) {
    assert(multiple >= 1 && "a screenshot is at least the screen's size");
    // Made for this picture alone: at four times a phone's screen it holds a hundred megabytes.
    RenderTarget target;
    {
        StartPhase phase("screenshot target");
        // A 1920x1080 screen at multiple 2 asks for 3840x2160, which may exceed what GL allows.
        if (!target.resize(screenWidth * multiple, screenHeight * multiple, error)) {
            // Only this message needs the path added; writePng() puts it in its own.
            error = path + ": " + error;
            return false;
        }
    }
    {
        StartPhase phase("frame drawn");
        // The UI scale grows with the picture, so the UI keeps its proportions to the screen.
        drawTo(target, list, static_cast<float>(multiple));
    }
    std::vector<std::uint8_t> pixels;
    {
        StartPhase phase("frame read back");
        pixels = target.readPixels();
    }
    StartTimings::instance().firstFrame();
    StartPhase phase("PNG written");
    return writePng(path, target.width(), target.height(), pixels, error);
}

}  // namespace mc::app
