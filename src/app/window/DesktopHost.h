#pragma once
// The device services of the window app: the system browser, quitting, the screen saver.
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

  private:
    bool quitAsked_ = false;
};

}  // namespace mc::app
