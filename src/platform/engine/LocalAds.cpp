/*
 * Plays a pretend rewarded video inside the world's own user interface and keeps simple records of
 * service calls. A request builds a full-screen canvas whose overlay component counts down, then
 * reveals a close button; pressing it removes the canvas and has the world deliver the reward. The
 * world must be attached before a request can show anything. The analytics half counts its
 * initialisations and, given a file, appends a line for each.
 */
#include "platform/engine/LocalAds.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/world/World.h"
#include "platform/ui/Ui.h"

namespace mc {

namespace {

Object& uiObject(World& world, const char* name, Object& parent, Vec2 anchor, Vec2 size) {
    Object& o = world.createObject(name, &parent);
    auto& r = o.add<UiRect>();
    r.anchor = anchor;
    r.size = size;
    return o;
}

Text& label(World& world, const char* name, Object& parent, Vec2 anchor, Vec2 size, std::string line, float fontSize,
            Color color) {
    Object& o = uiObject(world, name, parent, anchor, size);
    auto& t = o.add<Text>();
    t.text = std::move(line);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// Rounds up, so 4.2 seconds left reads "5 s" and the line does not reach 0 while time remains.
std::string countdownLine(float secondsLeft) {
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
}

}  // namespace

void LocalAds::initialise(bool consent) { initialised.push_back(consent); }

void LocalAds::attach(World& world) { world_ = &world; }

// Nothing here resets `overlay_`: the answer relies on the reference turning false once `Close`
// has destroyed the overlay's root.
bool LocalAds::playing() const { return static_cast<bool>(overlay_); }

void LocalAds::showRewardedVideo(int placement) {
    // Noted before the checks below, so `shown` lists requests, including those that put nothing
    // on screen.
    shown.push_back(placement);
    // A real service shows nothing when it has no video; so does the stand-in with the setting off.
    if (!world_ || !world_->settings().rewardedVideoAvailable || playing()) return;
    World& w = *world_;
    Object& root = w.createObject(kOverlayName);
    root.add<Canvas>().sortOrder = 1000;  // over every panel of the game
    Object& backdrop = w.createObject("Backdrop", &root);
    backdrop.add<UiRect>().stretch = true;
    backdrop.add<Image>().color = Color(0.02f, 0.02f, 0.05f, 1.0f);
    // The backdrop's image takes every tap, so nothing behind the video can be pressed.

    Object& banner = uiObject(w, "Banner", backdrop, {0.5f, 0.86f}, {1100.0f, 90.0f});
    banner.add<Image>().color = Color(0.85f, 0.45f, 0.1f, 1.0f);
    label(w, "Line", banner, {0.5f, 0.5f}, {1080.0f, 80.0f}, "ADVERT STAND-IN: A REAL REWARDED VIDEO PLAYS HERE", 34.0f,
          Color(1.0f));
    label(w, "Title", backdrop, {0.5f, 0.58f}, {1000.0f, 90.0f}, "Watch to the end to skip the level", 44.0f,
          Color(0.9f, 0.9f, 0.95f, 1.0f));
    Text& countdown =
        label(w, "Countdown", backdrop, {0.5f, 0.42f}, {600.0f, 90.0f}, countdownLine(kVideoSeconds), 56.0f,
              Color(1.0f, 0.85f, 0.3f, 1.0f));

    Object& close = uiObject(w, "Close", backdrop, {0.5f, 0.2f}, {320.0f, 96.0f});
    auto& closeImage = close.add<Image>();
    closeImage.color = Color(0.15f, 0.6f, 0.25f, 1.0f);
    closeImage.sprite = "round";
    // The click is bound by names, to a component that joins the root only further down; both
    // names must match the registered class and the method in `describe`.
    close.add<Button>().onClick.push_back(Call{Ref<Object>(&root), "RewardedVideoOverlay", "Close", {}});
    label(w, "Label", close, {0.5f, 0.5f}, {300.0f, 80.0f}, "CLOSE", 40.0f, Color(1.0f));
    // Hidden until `onUpdate` sees the countdown end.
    close.setActive(false);

    // Added last because it needs references to the countdown text and the button, which it
    // changes as time runs.
    auto& overlay = root.add<RewardedVideoOverlay>();
    overlay.countdown = Ref<Text>(&countdown);
    overlay.closeButton = Ref<Object>(&close);
    overlay_ = Ref<Object>(&root);
    w.trace().emit("ads_video_started", {{"placement", placement}, {"seconds", kVideoSeconds}});
}

void RewardedVideoOverlay::describe(ClassBuilder<RewardedVideoOverlay>& c) {
    c.field("secondsLeft", &RewardedVideoOverlay::secondsLeft)
        .field("countdown", &RewardedVideoOverlay::countdown)
        .field("closeButton", &RewardedVideoOverlay::closeButton);
    c.method("Close", &RewardedVideoOverlay::Close);
}

void RewardedVideoOverlay::onUpdate() {
    // Once the time is up this returns early, so the ending below runs a single time.
    if (secondsLeft <= 0.0f) return;
    // Unscaled time keeps the video running when the game's time is slowed or stopped.
    secondsLeft -= clock().unscaledDeltaTime();
    if (secondsLeft > 0.0f) {
        need(countdown).text = countdownLine(secondsLeft);
        return;
    }
    // Reached in the frame that crosses zero: with 0.01 s left and a 0.016 s frame, `secondsLeft`
    // becomes -0.006 and the button appears at once.
    need(countdown).text = "Reward earned";
    need(closeButton).setActive(true);
}

void RewardedVideoOverlay::Close() {
    // The button only shows at the end; a call before it (an input line) is not a watched video.
    if (secondsLeft > 0.0f) return;
    world().trace().emit("ads_video_closed");
    world().destroy(object());
    // The reward is tied to closing, not to the end of the countdown, so a finished video left
    // open has delivered nothing yet.
    world().deliverReward();
}

void LocalAnalytics::initialise() {
    ++initialised;
    // Without a file the call is still counted above.
    if (eventFile_.empty()) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Append mode keeps the lines of earlier runs; each entry is one JSON object on its own line.
    std::ofstream out(eventFile_, std::ios::app);
    out << nlohmann::json{{"event", "initialise"}, {"at", stamp}}.dump() << '\n';
    // A failed open leaves the stream failed through the write, so this check reports it; the
    // caller is not told and the run goes on.
    if (!out) std::fprintf(stderr, "morphcity: cannot append to the analytics file %s\n", eventFile_.c_str());
}

}  // namespace mc
