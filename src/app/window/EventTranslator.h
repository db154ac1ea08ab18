#pragma once
// SDL events to the engine's input model: fingers, the mouse (and the mouse as a finger), keys,
// the named axes and the screen size. Needs no window, so tests feed it events made in memory.
#include <SDL2/SDL.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace mc::app {

/// The platform named by `SDL_GetPlatform()`: "Android", "iOS" (IPhone) or anything else.
RuntimePlatform platformFromName(const char* name);

/// The engine's name of a key: lower case ("z", "space", "escape", "return", "up", "left shift");
/// the Android back key is "escape". Empty for keys without a name.
std::string keyName(SDL_Keycode key, SDL_Scancode scancode);

/// Feeds one frame of SDL events into an `Input`: `beginFrame`, `handle` for each event, then
/// `endFrame`. Touch phases: began on the finger's down event, moved when it moved during the frame,
/// stationary when held still, ended on its up event (in the list for that frame only). A finger
/// that goes down and up within one frame is began in that frame and ended in the next, so that
/// every press is seen. Touches are listed in the order their fingers went down.
class EventTranslator {
  public:
    /// Finger id of the mouse while it stands in for a finger.
    static constexpr int kMouseFingerId = 1000;

    /// Sets the screen: the drawable size in pixels and the window size in SDL's window points
    /// (they differ on high-density displays).
    void setScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
    /// Tells whether a screen point (pixels) lies on a user-interface target; a left press there is
    /// a press of the interface only, not the mouse-as-finger (which the interface would also see).
    void setUiTargetTest(std::function<bool(Vec2)> test) { uiTarget_ = std::move(test); }

    /// Starts a frame: forgets what went down or up, ends fingers released earlier, holds the rest still.
    void beginFrame(Input& in);
    /// Takes one event in.
    void handle(const SDL_Event& e, Input& in);
    /// Writes the touch list, the axes and the screen size for the frame.
    void endFrame(Input& in);
    /// Releases every key and button (the window lost focus: their up events will not come).
    void releaseAll(Input& in);

  private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        bool mouse = false;  // the mouse standing in for a finger
        Touch touch;
        bool upPending = false;  // lifted in the frame it went down
    };

    Vec2 touchPixels(float x, float y) const;
    Vec2 mousePixels(int x, int y) const;
    int freeFingerId() const;
    bool realFingerDown() const;
    Finger* find(SDL_FingerID id, bool mouse);
    void fingerDown(SDL_FingerID id, bool mouse, Vec2 p);
    void fingerMoved(SDL_FingerID id, bool mouse, Vec2 p);
    void fingerUp(SDL_FingerID id, bool mouse, Vec2 p);
    void setKey(Input& in, const std::string& name, bool held);

    int pixelWidth_ = 1280, pixelHeight_ = 720;
    int windowWidth_ = 1280, windowHeight_ = 720;
    std::function<bool(Vec2)> uiTarget_;
    std::vector<Finger> fingers_;
    std::set<std::string> keys_;
    std::set<int> buttons_;
    float stickX_ = 0.0f, stickY_ = 0.0f;
};

}  // namespace mc::app
