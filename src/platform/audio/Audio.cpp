/*
 * Tracks which sounds are playing, with or without a sound device. An enabled AudioSource
 * registers itself with Audio, and update refreshes each playing source: from the backend when the
 * source has a voice, otherwise by counting down the length taken from the sound list. isPlaying
 * therefore has an answer in a silent game too. The list holds raw pointers, so a source must be
 * detached before it goes away, which onDisable does.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Stage.h"
#include "platform/core/ContentFile.h"

namespace mc {

Audio::Audio(Stage& world) : world_(world) {
    // Without a sound list the game is silent; a list that is there but broken is reported.
    const std::string file = world.contentDir() + "/sounds/sounds.json";
    const auto text = readContentFile(file);
    if (!text) return;
    const auto list = parseJson(text.value(), file);
    if (!list || !list.value().is_object()) {
        const std::string why = list ? file + ": is not a JSON object" : list.error().describe();
        std::fprintf(stderr, "morphcity: %s; every sound lasts 1 s\n", why.c_str());
        return;
    }
    for (auto& [name, entry] : list.value().items())
        if (entry.is_object() && entry.contains("length") && entry["length"].is_number()) {
            const double length = entry["length"].get<double>();
            // The range is checked as a double because casting a value beyond the float range,
            // such as 1e39, is undefined. A rejected length is not stored, so clipLength gives 1 s
            // for that clip.
            if (length > 0.0 && length <= std::numeric_limits<float>::max()) lengths_[name] = static_cast<float>(length);
        }
}

Audio& Audio::of(Stage& stage) {
    Audio* audio = stage.system<Audio>();
    assert(audio && "the engine assembly adds the audio system");
    return *audio;
}

void Audio::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    world_.trace().emit(paused ? "audio_paused" : "audio_unpaused");
    if (backend_) backend_->setPaused(paused);
}

void Audio::setMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    world_.trace().emit(muted ? "audio_muted" : "audio_unmuted");
    if (backend_) backend_->setMuted(muted);
}

void Audio::playInterfaceSound(const std::string& clip) {
    if (clip.empty() || !backend_) return;
    backend_->playThroughPause(clip, 1.0f);
}

float Audio::clipLength(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? 1.0f : it->second;
}

void Audio::update() {
    if (paused_) return;
    const float dt = world_.clock().unscaledDeltaTime();
    for (AudioSource* s : sources_) {
        if (!s->playing_) continue;
        // voice_ is -1 without a backend or when the backend could not start the clip. A looping
        // source is then not counted down and plays until it is stopped.
        if (backend_ && s->voice_ >= 0) {
            s->playing_ = backend_->isPlaying(s->voice_);
        } else if (!s->loop) {
            // A 2 s clip at pitch 2 is over after 1 s. The clamp of setPitch is repeated because
            // pitch is a public field that can be set directly.
            s->remaining_ -= dt * std::clamp(s->pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
            if (s->remaining_ <= 0.0f) s->playing_ = false;
        }
    }
}

void Audio::attach(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void Audio::sceneLoaded(Stage& stage) { sources_.reserve(stage.findAll<AudioSource>().size()); }

void Audio::detach(AudioSource& s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end()); }

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("pitch", &AudioSource::pitch);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    Audio& audio = Audio::of(stage());
    // The earlier voice has to end first: its id is overwritten below, and after that it could not
    // be stopped.
    stop();
    playing_ = true;
    remaining_ = audio.clipLength(clip);
    if (audio.backend()) voice_ = audio.backend()->play(clip, loop, volume);
    // Comes after voice_ is set, because setPitch needs the id to pass the rate to the new voice.
    setPitch(pitch);
}

void AudioSource::setPitch(float rate) {
    // NaN and infinity become 1 before the clamp; a rate of 9 becomes 4, and 0 becomes 0.25.
    pitch = std::clamp(std::isfinite(rate) ? rate : 1.0f, kMinPitch, kMaxPitch);
    Audio& audio = Audio::of(stage());
    if (audio.backend() && voice_ >= 0) audio.backend()->setRate(voice_, pitch);
}

void AudioSource::stop() {
    Audio& audio = Audio::of(stage());
    if (audio.backend() && voice_ >= 0) audio.backend()->stop(voice_);
    voice_ = -1;
    playing_ = false;
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::onEnable() {
    Audio::of(stage()).attach(*this);
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
    Audio::of(stage()).detach(*this);
}

}  // namespace mc
