/*
 * Plays generated and real sounds through MixerAudio and checks it from outside, by its voice
 * numbers and by SDL_mixer's own counts and volume. The fixture writes a small content folder and
 * opens the mixer on it; the later tests use the game's real sounds, broken lists and a driver
 * that does not exist. SDL's audio and the environment belong to the whole process, so the last
 * test puts back the driver name it changes. Where no device opens, the tests that need one are
 * skipped.
 */
#include "app/window/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace mc::app {
namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void writeWav(const std::filesystem::path& path, float seconds) {
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // This size leaves out the 8 bytes before its end: 36 bytes of header remain, then 2 bytes a
    // sample. Two seconds make 44100 samples, so 88200 bytes of data and 88236 here.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // The format block is 16 bytes: plain PCM, one channel, samples a second, bytes a second,
    // bytes a sample and bits a sample. These must agree with the data below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.1))));
}

// A content folder with one good sound, one whose file would leave the folder and one missing.
// Sound tests need no sound card: SDL's dummy driver unless the environment names another.
void useDummyAudio() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useDummyAudio();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("mc-mixer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sounds");
        writeWav(dir / "sounds" / "beep.wav", 2.0f);
        writeWav(dir / "outside.wav", 0.5f);
        // The stream is a temporary, so the list is written and closed before open reads it. The
        // file behind "escape" does exist, so only its place outside `sounds` can keep it from
        // loading; "missing" has no file.
        std::ofstream(dir / "sounds" / "sounds.json")
            << R"({"beep": {"length": 2.0}, "escape": {"file": "../outside.wav"}, "missing": {"length": 1}})";
        std::string error;
        audio = MixerAudio::open(dir.string(), error);
        if (!audio) GTEST_SKIP() << "no audio device even with the dummy driver: " << error;
    }
    void TearDown() override {
        // The mixer goes first, while its sound files are still there.
        audio.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    std::unique_ptr<MixerAudio> audio;
};

// Refused, missing and unlisted sounds look alike to the caller: play returns -1.
TEST_F(MixerAudioTest, LoadsOnlySoundsInsideTheFolder) {
    EXPECT_EQ(audio->soundCount(), 1);
    EXPECT_EQ(audio->play("escape", false, 1.0f), -1);
    EXPECT_EQ(audio->play("missing", false, 1.0f), -1);
    EXPECT_EQ(audio->play("nothing", false, 1.0f), -1);
}

TEST_F(MixerAudioTest, PlayStopAndEndedVoicesKeepTheirHandsOffReusedChannels) {
    const int first = audio->play("beep", false, 0.5f);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(audio->isPlaying(first));
    audio->stop(first);
    EXPECT_FALSE(audio->isPlaying(first));

    const int second = audio->play("beep", true, 1.0f);
    ASSERT_GE(second, 0);
    // A voice number is not a channel number. The channel may be used again, but the number is
    // new, so a caller holding an old one cannot touch the sound that took its place.
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio->isPlaying(first)) << "the old voice is not the new one on its channel";
    audio->stop(first);
    EXPECT_TRUE(audio->isPlaying(second)) << "stopping an old voice leaves the channel's new one alone";
    audio->stop(second);
}

TEST_F(MixerAudioTest, ALoopingVoiceChangesItsRateWhilePlayingAndItsChannelsNextVoiceStartsWithoutIt) {
    const int engine = audio->play("beep", true, 0.5f);
    ASSERT_GE(engine, 0);
    audio->setRate(engine, 2.0f);
    // The pauses give the mixer's thread time to run at the new rate, above and then below normal,
    // while this thread changes it.
    SDL_Delay(60);  // the mixer's thread plays it through the effect
    audio->setRate(engine, 0.5f);
    SDL_Delay(60);
    EXPECT_TRUE(audio->isPlaying(engine));
    audio->stop(engine);
    EXPECT_FALSE(audio->isPlaying(engine));
    audio->setRate(engine, 3.0f);  // a voice that is gone is left alone

    // A one-shot keeps its own rate (its channel ends at the sound's length); a new loop starts at 1.
    const int shot = audio->play("beep", false, 0.5f);
    ASSERT_GE(shot, 0);
    audio->setRate(shot, 2.0f);
    const int next = audio->play("beep", true, 0.5f);
    ASSERT_GE(next, 0);
    audio->setRate(next, 1.0f);
    SDL_Delay(30);
    EXPECT_TRUE(audio->isPlaying(shot));
    EXPECT_TRUE(audio->isPlaying(next));
    audio->stop(shot);
    audio->stop(next);
}

TEST_F(MixerAudioTest, GamePauseAndBackgroundPauseAreKeptApart) {
    const int v = audio->play("beep", true, 1.0f);
    ASSERT_GE(v, 0);
    audio->setPaused(true);
    // With -1, Mix_Paused returns how many channels are paused, so the numbers here count voices.
    EXPECT_EQ(Mix_Paused(-1), 1);
    // Two separate reasons to be paused: a voice sounds only when neither the game nor the
    // background holds it.
    audio->setSuspended(true);
    audio->setSuspended(false);
    EXPECT_EQ(Mix_Paused(-1), 1) << "coming back does not resume what the game paused";
    const int late = audio->play("beep", false, 1.0f);
    ASSERT_GE(late, 0);
    EXPECT_EQ(Mix_Paused(-1), 2) << "a voice started while paused starts paused";

    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->setSuspended(true);
    // The game's pause is lifted while suspended, so nothing sounds yet; ending the suspension
    // then resumes both voices.
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 2) << "the game's resume does not sound in the background";
    audio->setSuspended(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(MixerAudioTest, InterfaceSoundsPlayThroughTheGamesPauseButNotTheBackground) {
    const int game = audio->play("beep", true, 1.0f);
    // This voice ignores setPaused but not setSuspended, which is why the counts below differ
    // between the two.
    const int click = audio->playThroughPause("beep", 1.0f);
    ASSERT_GE(game, 0);
    ASSERT_GE(click, 0);
    audio->setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 1) << "only the game's voice pauses";
    const int clickWhilePaused = audio->playThroughPause("beep", 1.0f);
    ASSERT_GE(clickWhilePaused, 0);
    EXPECT_EQ(Mix_Paused(-1), 1) << "a click on the pause panel is heard";
    audio->setSuspended(true);
    // The game's voice and both clicks make 3. Coming back leaves 1, as the game's own pause still
    // holds.
    EXPECT_EQ(Mix_Paused(-1), 3) << "in the background everything is still";
    audio->setSuspended(false);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(MixerAudioTest, MuteSilencesEveryVoiceAndUnmuteRestoresThem) {
    const int v = audio->play("beep", true, 1.0f);
    ASSERT_GE(v, 0);
    audio->setMuted(true);
    // Passing -1 reads the master volume without changing it. Muting works there rather than on
    // each voice, so later voices are covered as well.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    const int late = audio->playThroughPause("beep", 1.0f);
    EXPECT_GE(late, 0) << "a muted voice still runs, silent, so that unmuting mid-sound is seamless";
    EXPECT_EQ(Mix_MasterVolume(-1), 0) << "voices started while muted are silent too";
    audio->setMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    EXPECT_TRUE(audio->isPlaying(v));
}

TEST(MixerAudioGameSounds, EverySoundOfTheListLoadsAndPlays) {
    useDummyAudio();
    std::string error;
    auto audio = MixerAudio::open(MC_CONTENT_DIR, error);
    if (!audio) GTEST_SKIP() << "no audio device even with the dummy driver: " << error;
    std::ifstream in(std::string(MC_CONTENT_DIR) + "/sounds/sounds.json");
    const auto list = nlohmann::json::parse(in);
    // An entry that fails to load makes the count fall short of the list.
    EXPECT_EQ(audio->soundCount(), static_cast<int>(list.size()));
    for (const auto& [name, entry] : list.items()) {
        // Each voice is stopped at once, so a long list does not run out of channels.
        const int v = audio->play(name, false, 0.1f);
        EXPECT_GE(v, 0) << name;
        audio->stop(v);
    }
}

TEST(MixerAudioBrokenList, ABrokenSoundListIsReportedNamingItAndTheGameStaysSilent) {
    useDummyAudio();
    const auto dir = std::filesystem::temp_directory_path() / ("mc-mixer-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    // The first list is valid JSON but 50000 arrays deep; the second has a number beyond the
    // largest double, about 1.8e308. Each must give its own message.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"beep": )" + std::string(50000, '[') + std::string(50000, ']') + "}", "nests deeper"},
        {R"({"beep": {"length": 1e309}})", "number overflow"},
    };
    for (const auto& [text, says] : cases) {
        std::ofstream(dir / "sounds" / "sounds.json", std::ios::trunc) << text;
        std::string error;
        ::testing::internal::CaptureStderr();
        auto audio = MixerAudio::open(dir.string(), error);
        // The capture is ended before a possible skip, so it does not stay on for later tests.
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (!audio) GTEST_SKIP() << "no audio device even with the dummy driver: " << error;
        // A broken list does not make open fail: there is a mixer, with no sounds in it.
        EXPECT_EQ(audio->soundCount(), 0);
        EXPECT_NE(err.find((dir / "sounds" / "sounds.json").string()), std::string::npos) << err;
        EXPECT_NE(err.find(says), std::string::npos) << err;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(MixerAudioNoDevice, OpenFailsWithAReasonInsteadOfStoppingTheGame) {
    // SDL reads the driver name when its audio starts, so audio left running by an earlier test
    // would hide the change.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer hold the old value once the variable
    // is set.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    auto audio = MixerAudio::open(MC_CONTENT_DIR, error);
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // Audio is shut down again before the checks, so a later start reads the restored name.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(audio, nullptr);
    EXPECT_NE(error.find("no sound device"), std::string::npos) << error;
}

}  // namespace
}  // namespace mc::app
