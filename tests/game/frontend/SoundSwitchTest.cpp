// The pause panel's sound switch: it mutes all audio, says so, and the choice survives a restart
// of the game through the store.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace mc::test {
namespace {

constexpr const char* kSwitch = "Level/Panels/pausepanel/SoundSwitch";
constexpr const char* kLabel = "Level/Panels/pausepanel/SoundSwitch/Label";

class SoundSwitchTest : public GameFixture {
protected:
    void pauseLevel() {
        load(2);
        startPlaying();
        click(level::PauseButton);
    }
    TempDir dir;
};

TEST_F(SoundSwitchTest, SwitchesAllSoundOffAndOnAndSaysWhichItIs) {
    pauseLevel();
    EXPECT_FALSE(world().audio().muted());
    EXPECT_EQ(text(kLabel), "Sound: on");
    click(kSwitch);
    EXPECT_TRUE(world().audio().muted());
    EXPECT_EQ(text(kLabel), "Sound: off");
    EXPECT_EQ(store.getInt("SoundOff"), 1);
    EXPECT_EQ(traced("audio_muted").size(), 1u);
    click(level::Resume);
    EXPECT_TRUE(world().audio().muted()) << "resuming the game is not switching the sound on";
    click(level::PauseButton);
    click(kSwitch);
    EXPECT_FALSE(world().audio().muted());
    EXPECT_EQ(text(kLabel), "Sound: on");
    EXPECT_EQ(store.getInt("SoundOff"), 0);
}

TEST_F(SoundSwitchTest, TheChoiceIsRememberedInTheNextRunFromTheFirstScene) {
    useStoreFile(dir / "store.json");
    pauseLevel();
    click(kSwitch);
    ASSERT_TRUE(world().audio().muted());

    // A new run of the game on the same per-user store: silent from the opening screen on.
    useStoreFile(dir / "store.json");
    load(0);
    frames(1);
    EXPECT_TRUE(world().audio().muted());
    load(2);
    frames(1);
    EXPECT_TRUE(world().audio().muted());
    EXPECT_EQ(text(kLabel), "Sound: off");
}

}  // namespace
}  // namespace mc::test
