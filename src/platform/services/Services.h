#pragma once
// What the game asks of the device: open an address, quit, keep the screen awake, show adverts,
// start analytics. Each is an interface; the local stand-ins record the calls.
#include <string>
#include <vector>

namespace mc {

class World;

/// The device the game runs on. The window app implements it; tests use `RecordingHost`.
class AppHost {
public:
    virtual ~AppHost() = default;
    /// Opens `url` in the system browser (never through a shell).
    virtual void openUrl(const std::string& url) = 0;
    /// Ends the application after this frame.
    virtual void quit() = 0;
    /// Keeps the screen from dimming or sleeping while `on`.
    virtual void setKeepScreenOn(bool on) = 0;
};

/// The advertising mediation service.
class AdsService {
public:
    virtual ~AdsService() = default;
    /// Starts the service with the user's consent flag.
    virtual void initialise(bool consent) = 0;
    /// Asks for a rewarded video at `placement`; a video watched to the end is reported through
    /// `World::deliverReward`.
    virtual void showRewardedVideo(int placement) = 0;
    /// Called once by the world that uses the service (borrowed; it outlives the service's use).
    virtual void attach(World& world) { (void)world; }
};

/// The analytics service.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Starts the service.
    virtual void initialise() = 0;
};

/// Stand-in for the device: remembers every call.
class RecordingHost : public AppHost {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void quit() override { quitAsked = true; }
    void setKeepScreenOn(bool on) override { keepScreenOn = on; }
    std::vector<std::string> opened;  ///< addresses opened, in order
    bool quitAsked = false;
    bool keepScreenOn = false;
};

}  // namespace mc
