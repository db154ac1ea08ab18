#pragma once
// What the player does this frame: touches, mouse, keys, axes, and the screen.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace mc {

/// A finger's phase in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct Touch {
    int fingerId = 0;                     ///< stable while the finger stays down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};                  ///< screen pixels from the bottom-left corner
};

/// The platform the game runs on.
enum class RuntimePlatform { Android, IPhone, Other };

/// The input of one frame. A driver (the window, the input file, a test) fills it before the frame.
class Input {
public:
    /// Touches in list order.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    /// Mouse button `b` (0 left, 1 right, 2 middle) is held.
    bool mouseButton(int b) const { return mouseHeld_.count(b) != 0; }
    /// Mouse button `b` went down this frame.
    bool mouseButtonDown(int b) const { return mouseDown_.count(b) != 0; }
    /// Mouse button `b` went up this frame.
    bool mouseButtonUp(int b) const { return mouseUp_.count(b) != 0; }
    /// Mouse position in screen pixels from the bottom-left corner.
    Vec2 mousePosition() const { return mousePosition_; }

    /// Key `name` ("z", "space", "p", "escape", "f", "up", ...) is held.
    bool key(std::string_view name) const { return keysHeld_.count(std::string(name)) != 0; }
    /// Key `name` went down this frame.
    bool keyDown(std::string_view name) const { return keysDown_.count(std::string(name)) != 0; }
    /// Key `name` went up this frame.
    bool keyUp(std::string_view name) const { return keysUp_.count(std::string(name)) != 0; }
    /// Named axis "Horizontal" or "Vertical", -1..1.
    float axis(std::string_view name) const;

    RuntimePlatform platform() const { return platform_; }
    /// Screen size in pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // The driver's side.
    /// Forgets what went down or up in the previous frame; call before feeding a frame.
    void beginFrame();
    /// Replaces the touch list (keeping its room, so that steady frames allocate nothing).
    void setTouches(const std::vector<Touch>& t) { touches_.assign(t.begin(), t.end()); }
    void setMousePosition(Vec2 p) { mousePosition_ = p; }
    /// Sets mouse button `b` held or released; a change counts as down or up this frame.
    void setMouseButton(int b, bool held);
    /// Sets key `name` held or released; a change counts as down or up this frame.
    void setKey(const std::string& name, bool held);
    void setAxis(const std::string& name, float value) { axes_[name] = value; }
    void setPlatform(RuntimePlatform p) { platform_ = p; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

private:
    std::vector<Touch> touches_;
    std::set<int> mouseHeld_, mouseDown_, mouseUp_;
    Vec2 mousePosition_{0.0f};
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
    std::map<std::string, float, std::less<>> axes_;
    RuntimePlatform platform_ = RuntimePlatform::Other;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

}  // namespace mc
