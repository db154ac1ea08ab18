#pragma once
// Everything one frame draws, as plain data. The glue that walks the scene fills it each frame and
// the renderer draws it; neither keeps pointers into the other.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace mc {

/// How a camera starts its picture.
enum class CameraClear : std::uint8_t {
    Color,      ///< fill its rectangle with `clearColor`
    Sky,        ///< a vertical gradient by view direction: `skyTop`, `skyHorizon`, then `skyGround`
    DepthOnly,  ///< keep the picture below, draw over it
    Nothing,    ///< keep colour and depth
};

/// One camera of the frame.
struct RenderCamera {
    CameraView view;                       ///< where it looks and which part of the screen it fills
    float depth = 0.0f;                    ///< lower depths draw first
    bool enabled = true;                   ///< disabled cameras draw nothing
    CameraClear clear = CameraClear::Sky;  ///< how its rectangle starts
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    Color skyTop{0.25f, 0.45f, 0.80f, 1.0f};      ///< straight up
    Color skyHorizon{0.70f, 0.80f, 0.92f, 1.0f};  ///< at the horizon
    Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};   ///< below the horizon
    bool grayscale = false;                       ///< its picture is shown in grey (the full-screen effect)
};

/// The one directional light.
struct DirectionalLight {
    Vec3 direction{0.3f, -1.0f, 0.5f};  ///< the way the light travels (need not be unit length)
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
};

/// Linear distance fog: none at `start`, full `color` from `end` on (world units from the camera).
struct Fog {
    bool enabled = false;
    Color color{0.70f, 0.80f, 0.92f, 1.0f};
    float start = 50.0f;
    float end = 300.0f;
};

/// The unit-sized shapes the renderer knows.
enum class Primitive : std::uint8_t {
    Box,       ///< 1×1×1 centred on the origin
    Sphere,    ///< diameter 1
    Capsule,   ///< height 2 along Y, diameter 1
    Cylinder,  ///< height 2 along Y, diameter 1
    Plane,     ///< 10×10 in XZ facing +Y
};
/// The number of `Primitive` kinds.
inline constexpr int kPrimitiveCount = 5;
/// Half the size of a unit primitive along each of its own axes (units).
inline Vec3 primitiveHalfExtent(Primitive p) {
    switch (p) {
        case Primitive::Capsule:
        case Primitive::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case Primitive::Plane:
            return {5.0f, 0.0f, 5.0f};
        case Primitive::Box:
        case Primitive::Sphere:
            break;
    }
    return Vec3(0.5f);
}

/// One visible shape; a hidden mesh renderer adds nothing.
struct MeshItem {
    Primitive primitive = Primitive::Box;
    Mat4 model{1.0f};                        ///< unit shape to world
    Color color{1.0f, 1.0f, 1.0f, 1.0f};     ///< lit base colour; alpha below 1 blends
    Color emissive{0.0f, 0.0f, 0.0f, 0.0f};  ///< rgb added unlit
    Vec2 windows{0.0f, 0.0f};                ///< world size of one window cell on a box's sides; 0 for none
    Color windowColor{0.55f, 0.65f, 0.75f, 1.0f};  ///< the windows' glass colour
};

/// A soft dark ellipse lying flat on the ground under a body, blurred towards its rim.
struct GroundShadow {
    Vec3 centre{0.0f};       ///< world point on the ground under the body's middle
    Vec2 size{1.0f, 1.0f};   ///< x: full width across the heading, y: full length along it, world units
    Vec2 along{0.0f, 1.0f};  ///< unit world XZ direction of the length (the body's heading)
    float darkness = 0.5f;   ///< 0..1: how much it darkens the ground at its middle
};

/// A polyline drawn as a ribbon facing the camera.
struct LineStrip {
    std::vector<Vec3> points;             ///< world points, in order
    float width = 0.1f;                   ///< ribbon width in world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< unlit
};

/// Where text sits inside its box, along one axis.
enum class TextAlign : std::uint8_t { Start, Center, End };

/// Text in the world: laid along the model's +X with +Y up, read from the model's -Z side.
struct WorldText {
    std::string text;                      ///< UTF-8; '\n' starts a new line
    Mat4 model{1.0f};                      ///< text space to world; the anchor is the origin
    float size = 1.0f;                     ///< line height in world units before the model's scale
    Color color{1.0f, 1.0f, 1.0f, 1.0f};   ///< unlit
    TextAlign alignX = TextAlign::Center;  ///< Start: the anchor is at the left edge
    TextAlign alignY = TextAlign::Center;  ///< Start: the anchor is at the bottom edge
};

/// Round particles facing the camera, all of one size and colour.
struct ParticleBatch {
    std::vector<Vec3> positions;          ///< world centres
    float size = 0.2f;                    ///< diameter in world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< unlit; fades out towards the rim
};

/// A rectangle of the screen in pixels from the bottom-left.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

/// The shape drawn inside an image's rectangle.
enum class UiSprite : std::uint8_t {
    Plain,     ///< the full rectangle
    Rounded,   ///< corners rounded by `cornerRadius`
    Circle,    ///< the ellipse inscribed in the rectangle
    KnobRing,  ///< a ring of thickness `ringWidth` inside the ellipse
};

/// Which part of an image shows for a fill amount below 1.
enum class UiFill : std::uint8_t {
    None,        ///< always whole
    Horizontal,  ///< origin 0 fills from the left, 1 from the right
    Vertical,    ///< origin 0 fills from the bottom, 1 from the top
    Radial,      ///< a sweep around the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

/// An image of the user interface.
struct UiImage {
    PixelRect rect;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    UiSprite sprite = UiSprite::Plain;
    float cornerRadius = 8.0f;  ///< pixels, for `Rounded`
    float ringWidth = 6.0f;     ///< pixels, for `KnobRing`
    UiFill fill = UiFill::None;
    int fillOrigin = 0;       ///< see `UiFill`
    float fillAmount = 1.0f;  ///< 0..1 of the image shown
    bool clockwise = true;    ///< direction of a radial sweep
};

/// A text of the user interface, placed inside a rectangle.
struct UiText {
    std::string text;         ///< UTF-8; '\n' starts a new line
    PixelRect rect;           ///< the box aligned in; its size may be 0
    float pixelSize = 24.0f;  ///< line height in pixels
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign alignX = TextAlign::Center;
    TextAlign alignY = TextAlign::Center;
};

/// One user-interface draw; they are drawn in list order over every camera.
using UiDraw = std::variant<UiImage, UiText>;

/// One frame's drawing.
struct RenderList {
    std::vector<RenderCamera> cameras;
    DirectionalLight light;
    Color ambient{0.35f, 0.35f, 0.40f, 1.0f};  ///< added to every lit surface
    Fog fog;
    float windowGlow = 0.0f;  ///< 0 by day to 1 at night: how brightly lit windows shine
    std::vector<MeshItem> meshes;
    std::vector<GroundShadow> shadows;  ///< drawn over the opaque meshes, under the see-through ones
    std::vector<LineStrip> lines;
    std::vector<WorldText> texts;
    std::vector<ParticleBatch> particles;
    std::vector<UiDraw> ui;  ///< pixels of the screen the list is drawn for

    /// Empties every list and keeps the settings (and the vectors' storage).
    void clearItems();
};

}  // namespace mc
