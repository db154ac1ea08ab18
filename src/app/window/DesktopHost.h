#pragma once
// The device services of the window app: the system browser, quitting, the screen saver.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace mc::app {

/// The window app's `AppHost`.
class DesktopHost : public AppHost {
  public:
    /// Opens `url` with SDL_OpenURL; only https:// addresses, others are refused on stderr.
    void openUrl(const std::string& url) override;
    /// Ends the frame loop after this frame.
    void quit() override { quitAsked_ = true; }
    /// Keeps the screen awake (the screen saver off) while `on`.
    void setKeepScreenOn(bool on) override;
    /// True once the game asked to quit.
    bool quitAsked() const { return quitAsked_; }

    /// While held, the calls that reach SDL wait (the game loads on a helper thread while the main
    /// thread starts SDL); `release` makes them, in order, on the calling thread.
    void hold() { held_ = true; }
    void release();

  private:
    bool quitAsked_ = false;
    bool held_ = false;
    std::vector<std::string> heldUrls_;
    std::optional<bool> heldScreenOn_;  // the last wish while held
};

}  // namespace mc::app
