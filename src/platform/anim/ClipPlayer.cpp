/*
 * Moves one named clip per player through time and lets an animator pick that clip from bool
 * parameters. Each frame AnimationSystem first has the animators apply their choice, which may
 * call play on the ClipPlayer of the same object, and then advances the players by the frame's dt.
 * An empty current_ means that nothing plays. Speeds are kept by clip name, apart from the clip
 * list, so they outlast a change of clip.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Stage.h"
#include "platform/model/ModelLibrary.h"

namespace mc {

// Returns an error text, or nullopt on success. An absent length or loop leaves the value already
// in out, which for a fresh ClipSpec is 1 s and looping. On an error, fields read before it have
// already been written.
std::optional<std::string> FieldCodec<ClipSpec>::read(ClipSpec& out, const nlohmann::json& v, const PathResolver&) {
    if (!v.is_object() || !v.contains("name") || !v["name"].is_string())
        return detail::jsonTypeError(v, "a clip {name, length, loop}");
    out.name = v["name"].get<std::string>();
    if (v.contains("length")) {
        if (!v["length"].is_number() || v["length"].get<float>() < 0.0f)
            return detail::jsonTypeError(v["length"], "a length of 0 or more seconds");
        out.length = v["length"].get<float>();
    }
    if (v.contains("loop")) {
        if (!v["loop"].is_boolean()) return detail::jsonTypeError(v["loop"], "true or false");
        out.loop = v["loop"].get<bool>();
    }
    return std::nullopt;
}

void ClipPlayer::describe(ClassBuilder<ClipPlayer>& c) {
    c.field("model", &ClipPlayer::model).field("clips", &ClipPlayer::clips).field("playOnStart", &ClipPlayer::playOnStart);
}

void ClipPlayer::onCreate() {
    // A player of a model knows the model's clips unless the scene lists its own.
    const AnimationSystem* animation = stage().system<AnimationSystem>();
    if (clips.empty() && !model.empty() && animation) {
        const auto& m = animation->models().get(model);
        if (m.ok()) {
            for (const auto& c : m.value().clips) clips.push_back({c.name, c.length, c.loop});
        } else {
            // The player is left without clips, so later calls of play find no name and do
            // nothing.
            std::fprintf(stderr, "morphcity: %s: %s\n", object().path().c_str(), m.error().describe().c_str());
        }
    }
    // Every clip's speed has its place from the start, so that setting one in play allocates nothing.
    for (const auto& c : clips) setSpeed(c.name, speed(c.name));
    if (!playOnStart.empty()) play(playOnStart);
}

// The first of duplicate names wins. The pointer refers into clips and is valid only until that
// list changes.
const ClipSpec* ClipPlayer::find(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::has(std::string_view name) const { return find(name) != nullptr; }

void ClipPlayer::play(std::string_view name) {
    // An unknown name leaves the present clip running. A clip that ran to its end has cleared
    // current_, so playing it again restarts it.
    if (!find(name) || current_ == name) return;
    current_.assign(name);
    time_ = 0.0f;
    // Events are built only for a listening trace: a steady frame allocates nothing.
    if (stage().trace().enabled())
        stage().trace().emit("clip_played", {{"path", object().path()}, {"clip", current_}});
}

void ClipPlayer::stop(std::string_view name) {
    if (current_ != name) return;
    if (stage().trace().enabled())
        stage().trace().emit("clip_stopped", {{"path", object().path()}, {"clip", current_}});
    current_.clear();
    time_ = 0.0f;
}

void ClipPlayer::stopAll() {
    // stop clears current_, so it gets a copy rather than a view of the string being cleared.
    if (!current_.empty()) stop(std::string(current_));
}

bool ClipPlayer::isPlaying(std::string_view name) const { return !current_.empty() && current_ == name; }

void ClipPlayer::setSpeed(std::string_view name, float s) {
    for (auto& [n, v] : speeds_)
        if (n == name) {
            v = s;
            return;
        }
    speeds_.emplace_back(std::string(name), s);
}

float ClipPlayer::speed(std::string_view name) const {
    for (const auto& [n, v] : speeds_)
        if (n == name) return v;
    return 1.0f;
}

float ClipPlayer::length(std::string_view name) const {
    const ClipSpec* c = find(name);
    return c ? c->length : 0.0f;
}

void ClipPlayer::advance(float dt) {
    if (current_.empty()) return;
    const ClipSpec* c = find(current_);
    // The playing clip can be absent if clips was changed meanwhile; its time then stands still.
    if (!c) return;
    time_ += dt * speed(current_);
    // A clip of length 0 never wraps or ends. Returning here also keeps the loop below from
    // subtracting 0 forever.
    if (c->length <= 0.0f) return;
    // The overshoot is carried into the next round: with a length of 1 s, a time of 1.05 s becomes
    // 0.05 s.
    if (c->loop) {
        while (time_ >= c->length) time_ -= c->length;
    } else if (time_ >= c->length) {
        // A clip that does not loop holds its last pose and counts as ended.
        if (stage().trace().enabled())
            stage().trace().emit("clip_ended", {{"path", object().path()}, {"clip", current_}});
        // Clearing the name makes isPlaying false, while time() goes on reporting the clip's full
        // length.
        current_.clear();
        time_ = c->length;
    }
}

void Animator::describe(ClassBuilder<Animator>& c) {
    c.field("parameters", &Animator::parameters).field("clips", &Animator::clips).field("defaultClip", &Animator::defaultClip);
}

void Animator::apply() {
    if (parameters.empty() && defaultClip.empty()) return;
    ClipPlayer* player = object().get<ClipPlayer>();
    if (!player) return;
    // A parameter without a clip of its own (a shorter list) chooses nothing.
    const std::string* choice = defaultClip.empty() ? nullptr : &defaultClip;
    const std::size_t n = std::min(parameters.size(), clips.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (getBool(parameters[i])) {
            choice = &clips[i];
            break;
        }
    }
    // A clip is started when the choice changes only: one that does not loop ends in its last pose
    // and stays there while its parameter holds.
    if (!choice || *choice == chosen_) return;
    // Recorded even when the player does not know the clip, so an unknown name is tried once and
    // not on every frame.
    chosen_ = *choice;
    player->play(chosen_);
}

void Animator::setBool(std::string_view name, bool value) {
    if (stage().trace().enabled())
        stage().trace().emit("animator_param", {{"path", object().path()}, {"name", name}, {"value", value}});
    for (auto& [n, v] : params_)
        if (n == name) {
            v = value;
            return;
        }
    params_.emplace_back(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& [n, v] : params_)
        if (n == name) return v;
    return false;
}

void AnimationSystem::animate(Stage& world, float dt) {
    // By index: the lists are the stage's own.
    const std::vector<Animator*>& animators = world.findAll<Animator>();
    for (std::size_t i = 0; i < animators.size(); ++i)
        if (animators[i]->isActiveAndEnabled()) animators[i]->apply();
    // The animators have already run, so a clip started by them in this frame also advances by
    // this frame's dt.
    const std::vector<ClipPlayer*>& players = world.findAll<ClipPlayer>();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i]->isActiveAndEnabled()) players[i]->advance(dt);
}

void AnimationSystem::sceneLoaded(Stage& world) {
    for (const ClipPlayer* p : world.findAll<ClipPlayer>())
        if (!p->model.empty()) models_.get(p->model);
}

}  // namespace mc
