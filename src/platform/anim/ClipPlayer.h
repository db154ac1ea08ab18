#pragma once
// Playing animation clips by name on a model, advanced by the game clock.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/System.h"

namespace mc {

class ModelLibrary;

/// One clip a clip player knows: its name, length in seconds and whether it loops.
struct ClipSpec {
    std::string name;
    float length = 1.0f;
    bool loop = true;
};

template <>
struct FieldCodec<ClipSpec> {
    static constexpr const char* kName = "clip";
    static std::optional<std::string> read(ClipSpec& out, const nlohmann::json& v, const PathResolver&);
    static nlohmann::json write(const ClipSpec& c) { return {{"name", c.name}, {"length", c.length}, {"loop", c.loop}}; }
    static void copy(ClipSpec& d, const ClipSpec& s, const RefRemap&) { d = s; }
};

/// Plays one clip at a time by name. Playing a clip that already plays goes on without rewinding;
/// playing another stops the one before.
class ClipPlayer : public Component {
public:
    static void describe(ClassBuilder<ClipPlayer>& c);

    std::string model;            ///< the model whose pose the clips move (content/models/<model>.json)
    std::vector<ClipSpec> clips;  ///< the clips it can play
    std::string playOnStart;      ///< a clip started when the player is created, or empty

    /// Starts clip `name` from its beginning unless it already plays; unknown names do nothing.
    void play(std::string_view name);
    /// Stops clip `name`.
    void stop(std::string_view name);
    /// Stops every clip.
    void stopAll();
    /// True while clip `name` plays.
    bool isPlaying(std::string_view name) const;
    /// The clip that plays, or empty.
    const std::string& current() const { return current_; }
    /// Seconds into the current clip.
    float time() const { return time_; }
    /// Sets the playback speed of clip `name` (1 is normal).
    void setSpeed(std::string_view name, float speed);
    /// The playback speed of clip `name`.
    float speed(std::string_view name) const;
    /// The length in seconds of clip `name` (0 for an unknown clip).
    float length(std::string_view name) const;
    /// True when the player knows clip `name`.
    bool has(std::string_view name) const;

    /// Advances the current clip by `dt` seconds of game clock (the animation system calls it).
    void advance(float dt);

protected:
    void onCreate() override;

private:
    const ClipSpec* find(std::string_view name) const;
    std::string current_;
    float time_ = 0.0f;
    std::vector<std::pair<std::string, float>> speeds_;
};

/// A state machine of clips driven by named bool parameters. Each frame it chooses the clip of the
/// first listed parameter that is true, or `defaultClip` when none is (nothing when that is empty),
/// and starts it on the clip player of the same object when the choice changes: a clip that does not
/// loop ends in its last pose and stays there while it is chosen.
class Animator : public Component {
public:
    static void describe(ClassBuilder<Animator>& c);

    std::vector<std::string> parameters;  ///< the parameters that choose a clip, in order of priority
    std::vector<std::string> clips;       ///< the clip of each parameter, by the same index
    std::string defaultClip;              ///< played while no listed parameter is true; "" for none

    /// Plays the clip the parameters choose now (the animation system calls it every frame).
    void apply();

    /// Sets parameter `name`.
    void setBool(std::string_view name, bool value);
    /// Parameter `name` (false when never set).
    bool getBool(std::string_view name) const;

private:
    std::vector<std::pair<std::string, bool>> params_;
    std::string chosen_;  // the clip last started by the parameters
};

/// Lets every enabled animator choose its clip, then advances every enabled clip player on an
/// active object, once per frame.
class AnimationSystem : public System {
public:
    /// Players of models read them from `models` (borrowed; it outlives the system).
    explicit AnimationSystem(ModelLibrary& models) : models_(models) {}
    void animate(Stage& world, float dt) override;
    /// Reads the models of every player in the scene, active or not.
    void sceneLoaded(Stage& world) override;
    /// The one model cache.
    ModelLibrary& models() const { return models_; }

private:
    ModelLibrary& models_;
};

}  // namespace mc
