/*
 * Plays named sounds through SDL2_mixer, whose functions are reached through one table of pointers
 * that must be filled before the device is opened. `open` fills the table, opens the device and
 * loads the chunks; `start` then puts a chunk on a channel and gives out a voice id. The
 * per-channel vectors share the channel number as index, and `channelOf` turns an id back into a
 * channel, so the id of a replaced voice reaches nothing. Game pause and app suspension are
 * separate flags that `applyPause` combines.
 */
#include "app/window/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"

namespace mc::app {

namespace {

constexpr int kChannels = 32;

// SDL2_mixer's functions as this backend calls them. On the desktop the library, and the dozens of
// codec and sound-server libraries under it, are opened with the sound device rather than at the
// process's start: a screenshot or headless run never loads them, and the GL driver, loaded
// before the sound, resolves its symbols among fewer libraries. The library stays open to the end.
struct Mixer {
    // `decltype` takes just the types from the SDL2_mixer header, so declaring the table needs no
    // link to the library.
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_MasterVolume) masterVolume = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
};

// Used by the audio callback too. Calls go through it without a null test, which holds because a
// MixerAudio comes only from `open`, after `loadMixer` has returned true.
Mixer mixer;

#if defined(__EMSCRIPTEN__)
// Here the mixer is linked into the program, so the addresses are taken directly, and the error
// text is never set.
bool loadMixer(std::string&) {
    Mixer& m = mixer;
    m.openAudio = &Mix_OpenAudio;
    m.allocateChannels = &Mix_AllocateChannels;
    m.masterVolume = &Mix_MasterVolume;
    m.loadWavRw = &Mix_LoadWAV_RW;
    m.haltChannel = &Mix_HaltChannel;
    m.freeChunk = &Mix_FreeChunk;
    m.closeAudio = &Mix_CloseAudio;
    m.playChannel = &Mix_PlayChannel;
    m.volume = &Mix_Volume;
    m.pause = &Mix_Pause;
    m.resume = &Mix_Resume;
    m.playing = &Mix_Playing;
    m.querySpec = &Mix_QuerySpec;
    m.registerEffect = &Mix_RegisterEffect;
    return true;
}
#else
#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

bool loadMixer(std::string& error) {
    // Kept across calls: a new try after a failed binding reuses the open library.
    static void* library = nullptr;
    // `openAudio` stands for the whole table, since the copy at the end sets all pointers
    // together.
    if (mixer.openAudio) return true;
    if (!library) library = SDL_LoadObject(kMixerLibrary);
    if (!library) {
        error = std::string("no sound library: ") + SDL_GetError();
        return false;
    }
    // Filled aside and copied only when complete; a half-bound table would pass the test above and
    // later be called through null.
    Mixer m;
    const char* missing = nullptr;
    auto bind = [&missing](auto& fn, const char* name) {
        using Function = std::remove_reference_t<decltype(fn)>;
        fn = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
        if (!fn) missing = name;
        return fn != nullptr;
    };
    // `&&` stops at the first name not found, so `missing` names exactly that one in the message.
    const bool bound = bind(m.openAudio, "Mix_OpenAudio") &&
                       bind(m.allocateChannels, "Mix_AllocateChannels") &&
                       bind(m.masterVolume, "Mix_MasterVolume") && bind(m.loadWavRw, "Mix_LoadWAV_RW") &&
                       bind(m.haltChannel, "Mix_HaltChannel") && bind(m.freeChunk, "Mix_FreeChunk") &&
                       bind(m.closeAudio, "Mix_CloseAudio") && bind(m.playChannel, "Mix_PlayChannel") &&
                       bind(m.volume, "Mix_Volume") && bind(m.pause, "Mix_Pause") &&
                       bind(m.resume, "Mix_Resume") && bind(m.playing, "Mix_Playing") &&
                       bind(m.querySpec, "Mix_QuerySpec") && bind(m.registerEffect, "Mix_RegisterEffect");
    if (!bound) {
        error = std::string("no sound library: ") + kMixerLibrary + " lacks " + missing;
        return false;
    }
    mixer = m;
    return true;
}
#endif

// A sound's file inside the sounds folder: its "file" entry, else NAME.wav. Paths that would
// leave the folder are refused.
std::string soundFile(const std::filesystem::path& dir, const std::string& name,
                      const nlohmann::json& entry) {
    std::filesystem::path rel = name + ".wav";
    if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
        rel = entry["file"].get<std::string>();
    // Normalising must come before the test: "a/../b.wav" becomes "b.wav" and is accepted, while
    // "a/../../b.wav" becomes "../b.wav" and shows its leading "..".
    rel = rel.lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") return {};
    return (dir / rel).string();
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(const std::string& contentDir, std::string& error) {
    if (!loadMixer(error)) return nullptr;
    if (mixer.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    // Sized by the number of channels the mixer reports, not by `kChannels`, so that a channel
    // number it hands out later is a valid index into all four vectors.
    a->voices_.assign(static_cast<std::size_t>(mixer.allocateChannels(kChannels)), -1);
    a->followsPause_.assign(a->voices_.size(), true);
    a->sounds_.assign(a->voices_.size(), nullptr);
    a->rates_.resize(a->voices_.size());
    mixer.masterVolume(MIX_MAX_VOLUME);

    const std::filesystem::path dir = std::filesystem::path(contentDir) / "sounds";
    const std::string listPath = (dir / "sounds.json").string();
    const auto parsed = readJsonFile(listPath);
    // A bad list is not a failure of `open`: the caller gets a working backend without chunks, on
    // which every `play` returns -1.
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
        // The chunk holds its own decoded samples, so `bytes` may go at the end of this pass; the
        // final 1 has the loader free the SDL_RWops as well.
        Mix_Chunk* chunk =
            bytes ? mixer.loadWavRw(
                        SDL_RWFromConstMem(bytes.value().data(), static_cast<int>(bytes.value().size())), 1)
                  : nullptr;
        if (!chunk) {
            std::fprintf(stderr, "morphcity: %s: sound '%s': %s\n", listPath.c_str(), name.c_str(),
                         SDL_GetError());
            continue;
        }
        a->chunks_.emplace(name, chunk);
    }
    return a;
}

MixerAudio::~MixerAudio() {
    // Halting comes first because playing channels, and the rate effects on them, read the chunks'
    // samples. `rates_` is destroyed after this body, when no callback uses it any more.
    mixer.haltChannel(-1);
    for (auto& [name, chunk] : chunks_) mixer.freeChunk(chunk);
    mixer.closeAudio();
}

int MixerAudio::channelOf(int voice) const {
    // Channels without a voice hold -1, so searching for the -1 of a failed `play` would find one
    // of them.
    if (voice < 0) return -1;
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    return it == voices_.end() ? -1 : static_cast<int>(it - voices_.begin());
}

int MixerAudio::play(const std::string& clip, bool loop, float volume) {
    return start(clip, loop, volume, true);
}

int MixerAudio::playThroughPause(const std::string& clip, float volume) {
    return start(clip, false, volume, false);
}

int MixerAudio::start(const std::string& clip, bool loop, float volume, bool followsPause) {
    const auto it = chunks_.find(clip);
    if (it == chunks_.end()) return -1;
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    const int channel = mixer.playChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(voices_.size())) return -1;
    // Out-of-range volumes are clamped, then scaled to the mixer's 0..128: 0.5 gives 64.
    mixer.volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    followsPause_[static_cast<std::size_t>(channel)] = followsPause;
    // The mixer drops a channel's effects when its voice ends; a new voice starts without one.
    sounds_[static_cast<std::size_t>(channel)] = loop ? it->second : nullptr;
    rates_[static_cast<std::size_t>(channel)].reset();
    // A voice started during a pause still gets its channel and id, but waits there until
    // `applyPause` resumes it.
    if (suspended_ || (paused_ && followsPause)) mixer.pause(channel);
    const int voice = nextVoice_;
    nextVoice_ = (nextVoice_ + 1) & 0x3fffffff;  // ids stay positive; old ones are long gone by the wrap
    voices_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudio::stop(int voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    // Halted before the reset below, because the audio callback may be reading this channel's
    // VoiceRate until then.
    mixer.haltChannel(channel);  // also drops the channel's effects
    voices_[static_cast<std::size_t>(channel)] = -1;
    rates_[static_cast<std::size_t>(channel)].reset();
}

bool MixerAudio::isPlaying(int voice) const {
    const int channel = channelOf(voice);
    // A voice that ended by itself keeps its id in `voices_` until the channel is reused, so
    // finding the channel is not enough. A paused voice still counts as playing.
    return channel >= 0 && mixer.playing(channel) != 0;
}

namespace {

// The mixer's effect callback: the channel's samples, replaced by the sound at its own rate.
void rateEffect(int, void* stream, int bytes, void* state) {
    int channels = 2;
    mixer.querySpec(nullptr, nullptr, &channels);
    // The callback gets a size in bytes, `fill` wants frames: with 16-bit stereo a frame is 4
    // bytes, so 4096 bytes are 1024 frames.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    static_cast<VoiceRate*>(state)->fill(static_cast<std::int16_t*>(stream),
                                         static_cast<std::size_t>(bytes) / frameBytes);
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
    // `sound` is null for one-shots, which ends the call here. VoiceRate reads and writes native
    // 16-bit samples, so with another device format the voice keeps its normal speed.
    if (!sound || !mixer.querySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0)
        return;
    if (rates_[c]) {
        // Already on its own rate: the effect belongs to this voice (a new voice starts without).
        rates_[c]->setRate(rate);
        return;
    }
    // Without an effect the mixer already plays at rate 1, so none is set up.
    if (rate == 1.0f) return;
    // `alen` is in bytes: 176400 bytes of 16-bit stereo are 44100 frames.
    const std::size_t frames = sound->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    rates_[c] =
        std::make_unique<VoiceRate>(reinterpret_cast<const std::int16_t*>(sound->abuf), frames, channels);
    rates_[c]->setRate(rate);
    // On failure the VoiceRate is dropped, so a non-null entry means a registered effect, and the
    // next call tries again.
    if (!mixer.registerEffect(channel, rateEffect, nullptr, rates_[c].get())) rates_[c].reset();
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
    // The master volume is separate from the channels' own, so unmuting brings each voice back at
    // its level; muted voices run on meanwhile.
    mixer.masterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void MixerAudio::applyPause() {
    // The game's pause leaves the interface sounds alone; the app's suspension stops everything.
    for (std::size_t c = 0; c < voices_.size(); ++c) {
        const int channel = static_cast<int>(c);
        // Both flags are weighed on every change: when suspension ends while the game is paused,
        // interface sounds resume and game voices stay held. Resuming a channel that is not paused
        // does nothing.
        if (suspended_ || (paused_ && followsPause_[c]))
            mixer.pause(channel);
        else
            mixer.resume(channel);
    }
}

}  // namespace mc::app
