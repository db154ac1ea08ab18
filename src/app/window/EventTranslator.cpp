/*
 * Turns SDL events into per-frame touches, mouse state, keys and two axes. Between beginFrame and
 * endFrame, events update a finger list in which the left mouse button can act as one more finger,
 * while mouse and key changes go to the Input at once. endFrame then hands over the touches, the
 * axes and the screen size. Fingers, held keys and stick values last across frames, so a hold
 * needs no new events.
 */
#include "app/window/EventTranslator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace mc::app {

namespace {

// Stick deflections below this are the stick's own play, not the player's.
constexpr float kStickDeadZone = 0.15f;

float stickValue(Sint16 v) {
    // SDL axis values run from -32768 to 32767, so the lowest would land just below -1 without the
    // clamp.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

int mouseButtonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

RuntimePlatform platformFromName(const char* name) {
    if (!name) return RuntimePlatform::Other;
    if (std::strcmp(name, "Android") == 0) return RuntimePlatform::Android;
    if (std::strcmp(name, "iOS") == 0) return RuntimePlatform::IPhone;
    return RuntimePlatform::Other;
}

std::string keyName(SDL_Keycode key, SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_AC_BACK || key == SDLK_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void EventTranslator::setScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    // At least 1 each, since mousePixels divides by the window size.
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
}

// SDL gives touches as fractions of the window from its top-left corner; y is flipped to count
// from the bottom.
Vec2 EventTranslator::touchPixels(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

Vec2 EventTranslator::mousePixels(int x, int y) const {
    // The centre of the window point under the pointer, bottom-up.
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    // With a 1280x720 window on 2560x1440 pixels, pointer (0, 0) becomes (1, 1439): half a point
    // in, times 2.
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(windowHeight_ - y) - 0.5f) * sy};
}

// Returns the lowest id that no listed real finger has. An ended finger stays listed until the
// next beginFrame, so its id is not reused within the same frame.
int EventTranslator::freeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return !f.mouse && f.touch.fingerId == id; });
        if (!used) return id;
    }
}

bool EventTranslator::realFingerDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [](const Finger& f) { return !f.mouse && f.touch.phase != TouchPhase::Ended; });
}

// Finds a finger that is still down. Lifted ones are skipped, also those with a pending up, so a
// second tap with the same SDL id in one frame becomes a new entry. Adding to fingers_ can
// invalidate the pointer.
EventTranslator::Finger* EventTranslator::find(SDL_FingerID id, bool mouse) {
    for (Finger& f : fingers_)
        if (f.mouse == mouse && (mouse || f.sdlId == id) && f.touch.phase != TouchPhase::Ended &&
            !f.upPending)
            return &f;
    return nullptr;
}

void EventTranslator::fingerDown(SDL_FingerID id, bool mouse, Vec2 p) {
    // A down event for a finger already held counts as a move, so it is not listed twice.
    if (find(id, mouse)) {
        fingerMoved(id, mouse, p);
        return;
    }
    Finger f;
    f.sdlId = id;
    f.mouse = mouse;
    f.touch.fingerId = mouse ? kMouseFingerId : freeFingerId();
    f.touch.phase = TouchPhase::Began;
    f.touch.position = p;
    fingers_.push_back(f);
}

void EventTranslator::fingerMoved(SDL_FingerID id, bool mouse, Vec2 p) {
    Finger* f = find(id, mouse);
    if (!f) return;
    f->touch.position = p;
    // Began stays Began, so a finger that lands and moves in one frame is still reported as new.
    if (f->touch.phase == TouchPhase::Stationary) f->touch.phase = TouchPhase::Moved;
}

void EventTranslator::fingerUp(SDL_FingerID id, bool mouse, Vec2 p) {
    Finger* f = find(id, mouse);
    if (!f) return;
    f->touch.position = p;
    // A finger that began this frame keeps that phase; beginFrame turns the pending up into Ended.
    if (f->touch.phase == TouchPhase::Began)
        f->upPending = true;
    else
        f->touch.phase = TouchPhase::Ended;
}

void EventTranslator::setKey(Input& in, const std::string& name, bool held) {
    if (held)
        keys_.insert(name);
    else
        keys_.erase(name);
    in.setKey(name, held);
}

void EventTranslator::beginFrame(Input& in) {
    in.beginFrame();
    // Must come before the loop: the other way round, fingers just turned to Ended would vanish
    // before endFrame lists them.
    std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended; });
    for (Finger& f : fingers_) {
        f.touch.phase = f.upPending ? TouchPhase::Ended : TouchPhase::Stationary;
        f.upPending = false;
    }
}

void EventTranslator::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
        case SDL_FINGERDOWN:
            // A real finger takes over from the mouse standing in for one.
            if (Finger* m = find(0, true)) fingerUp(0, true, m->touch.position);
            fingerDown(e.tfinger.fingerId, false, touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            fingerMoved(e.tfinger.fingerId, false, touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            fingerUp(e.tfinger.fingerId, false, touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = mousePixels(e.motion.x, e.motion.y);
            in.setMousePosition(p);
            fingerMoved(0, true, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = mouseButtonIndex(e.button.button);
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p = mousePixels(e.button.x, e.button.y);
            in.setMousePosition(p);
            in.setMouseButton(b, down);
            if (down)
                buttons_.insert(b);
            else
                buttons_.erase(b);
            // Only the left button acts as a finger. The interface test applies to the press
            // alone: a release ends the mouse finger, if there is one, wherever the pointer is.
            if (b != 0) break;
            if (!down)
                fingerUp(0, true, p);
            else if (!realFingerDown() && !(uiTarget_ && uiTarget_(p)))
                fingerDown(0, true, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const std::string name = keyName(e.key.keysym.sym, e.key.keysym.scancode);
            if (!name.empty()) setKey(in, name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = stickValue(e.caxis.value);
            // The stick's y grows downwards; the axis grows upwards.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = -stickValue(e.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removed controller sends no axis event to recentre its stick.
            stickX_ = stickY_ = 0.0f;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(in);
            break;
        default:
            break;
    }
}

void EventTranslator::releaseAll(Input& in) {
    // Loops over a copy because setKey erases from keys_.
    for (const std::string& k : std::set<std::string>(keys_)) setKey(in, k, false);
    for (int b : std::set<int>(buttons_)) in.setMouseButton(b, false);
    buttons_.clear();
    if (Finger* m = find(0, true)) fingerUp(0, true, m->touch.position);
}

void EventTranslator::endFrame(Input& in) {
    std::vector<Touch> touches;
    touches.reserve(fingers_.size());
    for (const Finger& f : fingers_) touches.push_back(f.touch);
    in.setTouches(std::move(touches));

    auto held = [this](const char* a, const char* b) {
        return keys_.count(a) || keys_.count(b) ? 1.0f : 0.0f;
    };
    // Keys and stick add up: the right key (1) with the stick at 0.5 gives 1.5, clamped to 1. A
    // stick at 0.1 is ignored, while one at 0.2 counts as 0.2.
    auto withStick = [](float keys, float stick) {
        return std::clamp(keys + (std::abs(stick) > kStickDeadZone ? stick : 0.0f), -1.0f, 1.0f);
    };
    in.setAxis("Horizontal", withStick(held("right", "d") - held("left", "a"), stickX_));
    in.setAxis("Vertical", withStick(held("up", "w") - held("down", "s"), stickY_));
    in.setScreenSize(pixelWidth_, pixelHeight_);
}

}  // namespace mc::app
