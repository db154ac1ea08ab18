/*
 * Registers the fields of the interface components with the class builder under the names given as
 * strings, and holds the few bodies that compute something. Values with a limited range are
 * registered as a getter and setter pair rather than as a bare member, which keeps their clamp in
 * the path of a write by name.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace mc {

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.field("sortOrder", &Canvas::sortOrder).field("referenceHeight", &Canvas::referenceHeight);
}

void UiRect::describe(ClassBuilder<UiRect>& c) {
    c.field("anchor", &UiRect::anchor)
        .field("pivot", &UiRect::pivot)
        .field("size", &UiRect::size)
        .field("offset", &UiRect::offset)
        .field("stretch", &UiRect::stretch);
}

void Image::describe(ClassBuilder<Image>& c) {
    c.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("raycastTarget", &Image::raycastTarget)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Text::describe(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
}

void Slider::describe(ClassBuilder<Slider>& c) {
    c.field("fillColor", &Slider::fillColor).field("backColor", &Slider::backColor).property("value", &Slider::value, &Slider::setValue);
}

void Slider::setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

void Button::describe(ClassBuilder<Button>& c) {
    c.field("onClick", &Button::onClick).field("interactable", &Button::interactable).field("sound", &Button::sound);
}

void PointerEvents::describe(ClassBuilder<PointerEvents>& c) {
    c.field("onDown", &PointerEvents::onDown).field("onUp", &PointerEvents::onUp);
}

void RewardEvents::describe(ClassBuilder<RewardEvents>& c) { c.field("onRewarded", &RewardEvents::onRewarded); }

void ScreenElement::describe(ClassBuilder<ScreenElement>& c) {
    c.field("pixelSize", &ScreenElement::pixelSize)
        .field("color", &ScreenElement::color)
        .field("sprite", &ScreenElement::sprite);
}

// The local position gives the element's centre, hence the half size taken off. Size follows the
// screen height alone, so a square element stays square at any aspect ratio. On a 1600 by 900
// screen k is 1.25, so 140 becomes 175, and a position of (0.5, 0.5) gives a corner at (712.5,
// 362.5).
ScreenRect ScreenElement::rect(int w, int h) const {
    const Vec3 p = object().localPosition();
    const float k = static_cast<float>(h) / 720.0f;
    const Vec2 size = pixelSize * k;
    return {p.x * static_cast<float>(w) - size.x * 0.5f, p.y * static_cast<float>(h) - size.y * 0.5f, size.x, size.y};
}

}  // namespace mc
