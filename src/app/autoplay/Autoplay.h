#pragma once
// The scripted player: before each frame it looks at the running scene (the panels and buttons
// showing, the robot's body, the enemies, the getaway car) and makes only the moves a player
// could make: taps on buttons, fingers on the joystick and on held buttons. Its moves go into the
// runner's input script like the lines of an input file, and can be written out as one.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/LevelResult.h"
#include "app/autoplay/StickAim.h"
#include "app/autoplay/StreetGrid.h"
#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"

namespace mc::app {

/// Plays the game through a runner, from its scene to the last level (or `levels` levels).
class Autoplay {
  public:
    /// Plays `runner`'s world (borrowed); `levels` 0 plays on to the last level.
    Autoplay(Runner& runner, int levels);

    /// Decides and queues the moves made before frame `frame`; appends them to `made`. False once
    /// the run is over (its last move, a quit, is among them).
    bool decide(long long frame, std::vector<nlohmann::json>& made);
    /// The levels ended so far, in order.
    const std::vector<LevelResult>& results() const { return results_; }

  private:
    struct Finger {
        int id;
        bool down = false;
        Vec2 at{0.0f};       // where it touches, pixels from the bottom-left
        bool moved = false;  // began or moved since the last touch list
    };
    /// What the fingers should do this frame.
    struct Hands {
        std::optional<Vec2> stick;  // the stick's finger, pixels
        bool sprint = false;
        bool fire = false;
    };

    void sceneChanged(int index);
    bool clickPanels(std::vector<nlohmann::json>& made, long long frame);
    bool clickable(const Object* o) const;
    void click(const std::string& path, std::vector<nlohmann::json>& made, long long frame);
    void endLevel(bool won);
    Hands fight(long long frame);
    void applyHands(const Hands& hands, std::vector<nlohmann::json>& made, long long frame);
    void liftAll(std::vector<nlohmann::json>& made, long long frame);
    void emit(nlohmann::json action, std::vector<nlohmann::json>& made, long long frame);
    bool isLevel(int index) const;
    Vec2 centreOf(const Object& o) const;

    Runner& runner_;
    int levelsWanted_;
    StreetGrid grid_;
    std::vector<LevelResult> results_;
    std::vector<Finger> fingers_{{0}, {1}, {2}};  // the stick, the sprint button, the fire button
    int sceneIndex_ = -2;
    unsigned long long sceneFirst_ = 0;  // creation number of the scene's first object
    long long sceneFrames_ = 0;
    bool levelOver_ = false;         // this level's result is in
    int attempts_ = 0;               // tries at the current level
    int levelsDone_ = 0;             // levels won or given up
    std::optional<Vec2> stickRest_;  // the knob's resting place, pixels
    Vec2 lastPlace_{0.0f};           // the body's place at the last stuck check
    long long lastCheck_ = 0;        // frame of the last stuck check
    long long backOffUntil_ = 0;     // backs away and turns until this frame
    int backOffs_ = 0;
    long long noBackingUntil_ = 0;  // walks in, never backing, until this frame
    long long liftedAt_ = -10;      // frame in which every finger last lifted
    bool closingIn_ = true;         // walks in on the target in line (else backs away)
    int blockedFor_ = 0;            // frames the line of fire has been blocked
    long long sidestepUntil_ = 0;   // steps aside to `sidestepTo_` until this frame
    Vec2 sidestepTo_{0.0f};
    int sidesteps_ = 0;
    unsigned long long lastSeen_ = 0;  // the target last in sight, and when
    long long lastSeenAt_ = 0;
    unsigned long long lastTarget_ = 0;  // creation number of the last frame's target
    Vec2 lastTargetAt_{0.0f};            // stands and fires at a target in line
};

/// Where a recorded input file's expectations go: beside it, `.jsonl` replaced by `.expect.json`
/// (the frames to run, the levels' results, the trace's digest).
std::string expectPath(const std::string& record);

/// The whole scripted run of the command line: returns the process exit code (0 when every level
/// played was won).
int runAutoplay(const RunOptions& options);

}  // namespace mc::app
