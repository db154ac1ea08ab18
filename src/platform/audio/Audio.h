#pragma once
// Sound: audio sources on objects and the global listener that can be paused.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/System.h"

namespace mc {

class Stage;
class AudioSource;

/// Plays sounds on a device. The window app gives an SDL_mixer one; without it the game is silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` (a name from content/sounds/sounds.json); returns a voice id, or -1.
    virtual int play(const std::string& clip, bool loop, float volume) = 0;
    /// Stops a voice.
    virtual void stop(int voice) = 0;
    /// True while a voice plays.
    virtual bool isPlaying(int voice) const = 0;
    /// Pauses or resumes every voice started by `play`.
    virtual void setPaused(bool paused) = 0;
    /// Starts a one-shot `clip` that plays through the game's pause (interface sounds); -1 when it
    /// cannot.
    virtual int playThroughPause(const std::string& clip, float volume) = 0;
    /// Silences or restores every voice, playing or still to come (the master mute).
    virtual void setMuted(bool muted) = 0;
    /// Plays `voice` at `rate` times its own speed, which raises or lowers its pitch alike (2: an
    /// octave up). A backend that cannot keeps every voice at 1.
    virtual void setRate(int voice, float rate) {
        (void)voice;
        (void)rate;
    }
};

/// The global listener and the sound list: a system owned by the world.
class Audio : public System {
public:
    explicit Audio(Stage& world);
    /// The audio of `stage` (there is one in every assembled engine).
    static Audio& of(Stage& stage);
    /// Uses `backend` (borrowed; null: silent) from now on.
    void setBackend(AudioBackend* backend) {
        backend_ = backend;
        if (backend_) backend_->setMuted(muted_);
    }
    AudioBackend* backend() const { return backend_; }
    /// Pauses or resumes all audio; the trace hears changes only.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Mutes or unmutes all audio, paused or not; the trace hears changes only.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// Plays the one-shot `clip` through the game's pause (a button's click); nothing for "".
    void playInterfaceSound(const std::string& clip);
    /// Length in seconds of a sound of the list (1 when unknown).
    float clipLength(const std::string& clip) const;

    /// Once per frame: silent sources count their clips down.
    void update();
    void animate(Stage&, float) override { update(); }
    /// Makes room for every source of the new scene, so that a source enabled later in play
    /// (a sprint's sound, say) joins the list without allocating.
    void sceneLoaded(Stage& stage) override;
    void attach(AudioSource& s);
    void detach(AudioSource& s);

private:
    Stage& world_;
    AudioBackend* backend_ = nullptr;
    bool paused_ = false;
    bool muted_ = false;
    std::map<std::string, float, std::less<>> lengths_;
    std::vector<AudioSource*> sources_;
};

/// A sound on an object.
class AudioSource : public Component {
public:
    static void describe(ClassBuilder<AudioSource>& c);

    std::string clip;           ///< sound name
    bool loop = false;          ///< plays again and again
    float volume = 1.0f;        ///< 0..1
    bool playOnEnable = false;  ///< starts whenever the source becomes enabled on an active object
    float pitch = 1.0f;         ///< playback rate, and so pitch: 2 an octave up, 0.5 down (kept in kMinPitch..kMaxPitch)

    /// The slowest and fastest playback rates.
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    /// Starts the clip from the beginning.
    void play();
    /// Stops it.
    void stop();
    /// True while the clip plays.
    bool isPlaying() const;
    /// Changes the playback rate, also of the clip now playing (clamped to kMinPitch..kMaxPitch).
    void setPitch(float rate);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Audio;
    int voice_ = -1;
    bool playing_ = false;
    float remaining_ = 0.0f;
};

}  // namespace mc
