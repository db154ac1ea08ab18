#pragma once
// The on-screen user interface: canvases, laid-out rectangles, images, texts, sliders, buttons,
// pointer events, and screen elements placed in viewport coordinates (the joystick knobs).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mc {

/// A rectangle on the screen in pixels from the bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    /// True when `p` lies inside (edges included).
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// The root of a user-interface layer; its rectangle is the whole screen.
class Canvas : public Component {
public:
    static void describe(ClassBuilder<Canvas>& c);
    int sortOrder = 0;               ///< higher draws on top and is hit first
    float referenceHeight = 720.0f;  ///< layout pixels scale by screen height / this
};

/// Where a user-interface object sits inside its parent's rectangle.
class UiRect : public Component {
public:
    static void describe(ClassBuilder<UiRect>& c);
    Vec2 anchor{0.5f, 0.5f};  ///< point of the parent's rectangle, 0..1 from its bottom-left
    Vec2 pivot{0.5f, 0.5f};   ///< point of this rectangle placed at the anchor
    Vec2 size{100.0f, 100.0f};  ///< layout pixels (see Canvas::referenceHeight)
    Vec2 offset{0.0f, 0.0f};    ///< layout pixels from the anchor
    bool stretch = false;       ///< fill the parent's rectangle, inset by `offset` on every side
};

/// How an image shows only part of itself.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

/// A coloured picture. The fill amount is clamped into 0..1 on every write.
class Image : public Component {
public:
    static void describe(ClassBuilder<Image>& c);
    Color color{1.0f};
    std::string sprite;  ///< "" plain, "round", "circle", "ring"
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;  ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    /// Takes the pointers that land on it, so that nothing beneath is pressed; off for overlays
    /// that only decorate.
    bool raycastTarget = true;
    /// The shown fraction, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the shown fraction, clamped into 0..1.
    void setFillAmount(float f);

private:
    float fillAmount_ = 1.0f;
};

/// A line of text.
class Text : public Component {
public:
    static void describe(ClassBuilder<Text>& c);
    std::string text;
    Color color{1.0f};
    float fontSize = 28.0f;  ///< layout pixels
    int alignment = 1;       ///< 0 left, 1 centre, 2 right
};

/// A bar with a value 0..1.
class Slider : public Component {
public:
    static void describe(ClassBuilder<Slider>& c);
    Color fillColor{0.2f, 0.8f, 0.3f, 1.0f};
    Color backColor{0.1f, 0.1f, 0.1f, 0.7f};
    /// The value, 0..1.
    float value() const { return value_; }
    /// Sets the value, clamped into 0..1.
    void setValue(float v);

private:
    float value_ = 1.0f;
};

/// A button: a click (press and release on it) runs its bindings in order.
class Button : public Component {
public:
    static void describe(ClassBuilder<Button>& c);
    std::vector<Call> onClick;  ///< operations run by a click
    bool interactable = true;
    std::string sound = "click";  ///< sound of the list played by a click, through the pause; "" for none
    /// True while a pointer holds it down (drawn pressed).
    bool pressed() const { return pressed_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

/// Bindings run when a pointer goes down on the object and when it comes up again.
class PointerEvents : public Component {
public:
    static void describe(ClassBuilder<PointerEvents>& c);
    std::vector<Call> onDown;
    std::vector<Call> onUp;
};

/// Bindings run when the advertising service reports a rewarded video watched to the end.
class RewardEvents : public Component {
public:
    static void describe(ClassBuilder<RewardEvents>& c);
    std::vector<Call> onRewarded;
};

/// An element drawn over the scene at its object's local position read as viewport coordinates
/// (x, y 0..1 from the bottom-left; z orders overlapping elements).
class ScreenElement : public Component {
public:
    static void describe(ClassBuilder<ScreenElement>& c);
    Vec2 pixelSize{140.0f, 140.0f};  ///< layout pixels at a screen 720 pixels high
    Color color{1.0f, 1.0f, 1.0f, 0.8f};
    std::string sprite = "circle";
    /// The element's rectangle on a screen of `w` × `h` pixels.
    ScreenRect rect(int w, int h) const;
    /// True when the screen point `p` (pixels) lies inside the element.
    bool contains(Vec2 p, int w, int h) const { return rect(w, h).contains(p); }
};

}  // namespace mc
