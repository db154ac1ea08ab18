#pragma once
// The advertising stand-in of desktop and headless runs: it records every call and plays a
// rewarded video as a full-screen overlay with a countdown, built from user-interface objects.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/Services.h"

namespace mc {

class Text;

/// The local advertising service. Without an attached world, or with the "video available"
/// setting off, a rewarded video is recorded and nothing is shown.
class LocalAds : public AdsService {
public:
    /// Length of the stand-in video in real seconds.
    static constexpr float kVideoSeconds = 5.0f;
    /// Root object of the overlay while a video plays.
    static constexpr const char* kOverlayName = "RewardedVideo";

    void initialise(bool consent) override;
    void showRewardedVideo(int placement) override;
    void attach(World& world) override;

    /// True while the overlay of a video is on the screen.
    bool playing() const;

    std::vector<bool> initialised;  ///< consent flags, one per initialise
    std::vector<int> shown;         ///< placements asked for

private:
    World* world_ = nullptr;
    Ref<Object> overlay_;
};

/// The overlay's countdown: counts real seconds (the game clock may stand still behind it), then
/// offers its close button, which reports the reward.
class RewardedVideoOverlay : public Behaviour {
public:
    static void describe(ClassBuilder<RewardedVideoOverlay>& c);

    float secondsLeft = LocalAds::kVideoSeconds;  ///< real seconds until the video may be closed
    Ref<Text> countdown;                          ///< the countdown line
    Ref<Object> closeButton;                      ///< shown once the video has played to its end

    void onUpdate() override;
    /// The close button: removes the overlay and reports the video as watched to the end.
    void Close();
};

/// The local analytics service: counts starts and appends each event as one JSON line to a file.
class LocalAnalytics : public AnalyticsService {
public:
    /// `eventFile` empty: nothing is written.
    explicit LocalAnalytics(std::string eventFile = {}) : eventFile_(std::move(eventFile)) {}
    void initialise() override;
    int initialised = 0;  ///< starts so far

private:
    std::string eventFile_;
};

}  // namespace mc
