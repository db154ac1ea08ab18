#pragma once
// The sound backend on SDL2_mixer: each sound of content/sounds/sounds.json loaded once, voices on
// mixer channels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/VoiceRate.h"
#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace mc::app {

/// Plays the game's sounds through SDL2_mixer. One per process; owns the opened audio device.
class MixerAudio : public AudioBackend {
  public:
    /// Opens the audio device and loads every sound of `contentDir`/sounds/sounds.json; null with
    /// `error` set when there is no device. Sounds that fail to load are reported on stderr and stay silent.
    static std::unique_ptr<MixerAudio> open(const std::string& contentDir, std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// Starts `clip` on a free channel at `volume` 0..1; -1 for an unknown clip or no free channel.
    int play(const std::string& clip, bool loop, float volume) override;
    /// Stops `voice`; a voice that has ended (its channel perhaps reused) is left alone.
    void stop(int voice) override;
    /// True while `voice` still plays on its channel.
    bool isPlaying(int voice) const override;
    /// The game's own pause of every voice but the interface sounds.
    void setPaused(bool paused) override;
    /// Starts a one-shot `clip` that the game's pause leaves playing; -1 as for `play`.
    int playThroughPause(const std::string& clip, float volume) override;
    /// The master mute: every channel silent, playing or not, until unmuted.
    void setMuted(bool muted) override;
    /// Plays looping `voice` at `rate` times its speed (one-shots keep 1: their channel would end
    /// at the sound's own length); 1 hands the voice back to the mixer as it is.
    void setRate(int voice, float rate) override;
    /// True while muted.
    bool muted() const { return muted_; }
    /// The app's pause while it is in the background; kept apart from the game's pause so that
    /// coming back does not resume a game that paused its sounds itself.
    void setSuspended(bool suspended);
    /// The number of sounds loaded.
    int soundCount() const { return static_cast<int>(chunks_.size()); }

  private:
    MixerAudio() = default;
    int channelOf(int voice) const;
    int start(const std::string& clip, bool loop, float volume, bool followsPause);
    void applyPause();

    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<int> voices_;  // per channel, the voice started there last (-1: none)
    std::vector<bool> followsPause_;  // per channel, its voice stops for the game's pause
    std::vector<const Mix_Chunk*> sounds_;  // per channel, the sound of its voice while it loops
    std::vector<std::unique_ptr<VoiceRate>> rates_;  // per channel, the rate effect it plays through
    int nextVoice_ = 0;
    bool paused_ = false;
    bool suspended_ = false;
    bool muted_ = false;
};

}  // namespace mc::app
