#include "app/window/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"

namespace mc::app {

namespace {

constexpr int kChannels = 32;

// A sound's file inside the sounds folder: its "file" entry, else NAME.wav. Paths that would
// leave the folder are refused.
std::string soundFile(const std::filesystem::path& dir, const std::string& name,
                      const nlohmann::json& entry) {
    std::filesystem::path rel = name + ".wav";
    if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
        rel = entry["file"].get<std::string>();
    rel = rel.lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") return {};
    return (dir / rel).string();
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(const std::string& contentDir, std::string& error) {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    a->voices_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), -1);
    a->followsPause_.assign(a->voices_.size(), true);
    a->sounds_.assign(a->voices_.size(), nullptr);
    a->rates_.resize(a->voices_.size());
    Mix_MasterVolume(MIX_MAX_VOLUME);

    const std::filesystem::path dir = std::filesystem::path(contentDir) / "sounds";
    const std::string listPath = (dir / "sounds.json").string();
    const auto parsed = readJsonFile(listPath);
    if (!parsed || !parsed.value().is_object()) {
        const std::string why = parsed ? listPath + ": is not a JSON object" : parsed.error().describe();
        std::fprintf(stderr, "morphcity: %s; the game stays silent\n", why.c_str());
        return a;
    }
    for (const auto& [name, entry] : parsed.value().items()) {
        const std::string file = soundFile(dir, name, entry);
        if (file.empty()) {
            std::fprintf(stderr, "morphcity: %s: sound '%s': file leaves the sounds folder\n",
                         listPath.c_str(), name.c_str());
            continue;
        }
        const auto bytes = readContentFile(file);
        Mix_Chunk* chunk = bytes ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.value().data(), static_cast<int>(bytes.value().size())), 1)
                                 : nullptr;
        if (!chunk) {
            std::fprintf(stderr, "morphcity: %s: sound '%s': %s\n", listPath.c_str(), name.c_str(),
                         Mix_GetError());
            continue;
        }
        a->chunks_.emplace(name, chunk);
    }
    return a;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

int MixerAudio::channelOf(int voice) const {
    if (voice < 0) return -1;
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    return it == voices_.end() ? -1 : static_cast<int>(it - voices_.begin());
}

int MixerAudio::play(const std::string& clip, bool loop, float volume) { return start(clip, loop, volume, true); }

int MixerAudio::playThroughPause(const std::string& clip, float volume) { return start(clip, false, volume, false); }

int MixerAudio::start(const std::string& clip, bool loop, float volume, bool followsPause) {
    const auto it = chunks_.find(clip);
    if (it == chunks_.end()) return -1;
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(voices_.size())) return -1;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    followsPause_[static_cast<std::size_t>(channel)] = followsPause;
    // The mixer drops a channel's effects when its voice ends; a new voice starts without one.
    sounds_[static_cast<std::size_t>(channel)] = loop ? it->second : nullptr;
    rates_[static_cast<std::size_t>(channel)].reset();
    if (suspended_ || (paused_ && followsPause)) Mix_Pause(channel);
    const int voice = nextVoice_;
    nextVoice_ = (nextVoice_ + 1) & 0x3fffffff;  // ids stay positive; old ones are long gone by the wrap
    voices_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudio::stop(int voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);  // also drops the channel's effects
    voices_[static_cast<std::size_t>(channel)] = -1;
    rates_[static_cast<std::size_t>(channel)].reset();
}

bool MixerAudio::isPlaying(int voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

namespace {

// The mixer's effect callback: the channel's samples, replaced by the sound at its own rate.
void rateEffect(int, void* stream, int bytes, void* state) {
    int channels = 2;
    Mix_QuerySpec(nullptr, nullptr, &channels);
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    static_cast<VoiceRate*>(state)->fill(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

}  // namespace

void MixerAudio::setRate(int voice, float rate) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    const std::size_t c = static_cast<std::size_t>(channel);
    const Mix_Chunk* sound = sounds_[c];
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!sound || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) return;
    if (rates_[c]) {
        // Already on its own rate: the effect belongs to this voice (a new voice starts without).
        rates_[c]->setRate(rate);
        return;
    }
    if (rate == 1.0f) return;
    const std::size_t frames = sound->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    rates_[c] = std::make_unique<VoiceRate>(reinterpret_cast<const std::int16_t*>(sound->abuf), frames, channels);
    rates_[c]->setRate(rate);
    if (!Mix_RegisterEffect(channel, rateEffect, nullptr, rates_[c].get())) rates_[c].reset();
}

void MixerAudio::setPaused(bool paused) {
    paused_ = paused;
    applyPause();
}

void MixerAudio::setSuspended(bool suspended) {
    suspended_ = suspended;
    applyPause();
}

void MixerAudio::setMuted(bool muted) {
    muted_ = muted;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void MixerAudio::applyPause() {
    // The game's pause leaves the interface sounds alone; the app's suspension stops everything.
    for (std::size_t c = 0; c < voices_.size(); ++c) {
        const int channel = static_cast<int>(c);
        if (suspended_ || (paused_ && followsPause_[c]))
            Mix_Pause(channel);
        else
            Mix_Resume(channel);
    }
}

}  // namespace mc::app
