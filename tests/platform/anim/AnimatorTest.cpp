/*
 * Drives an Animator through the bools set on it and reads the outcome from the ClipPlayer on the
 * same object. Each test sets parameters, lets the world run some frames, then looks at the
 * player's current clip and time. The choice is checked only after a frame has run, so a run() has
 * to stand between a setBool and its check.
 */
#include <gtest/gtest.h>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/WorldFixture.h"

namespace mc {
namespace {

class AnimatorTest : public test::WorldFixture {
protected:
    /// An animator choosing "death" over "idle" over the default "walk" on its object's clip player.
    Animator& animator() {
        Object& o = world.createObject("Enemy");
        auto& clips = o.add<ClipPlayer>();
        clips.clips = {{"walk", 1.0f, true}, {"idle", 2.0f, true}, {"death", 1.5f, false}};
        auto& a = o.add<Animator>();
        // The two lists pair up by index, and an earlier entry wins over a later one: with both
        // bools true, "death" plays.
        a.parameters = {"death", "idle"};
        a.clips = {"death", "idle"};
        a.defaultClip = "walk";
        return a;
    }
    ClipPlayer& player() { return *world.findPath("Enemy")->get<ClipPlayer>(); }
};

TEST_F(AnimatorTest, TheFirstTrueParameterChoosesTheClipAndNoneTrueGivesTheDefault) {
    Animator& a = animator();
    run(1);
    EXPECT_EQ(player().current(), "walk");
    a.setBool("idle", true);
    run(1);
    EXPECT_EQ(player().current(), "idle");
    a.setBool("death", true);
    run(1);
    EXPECT_EQ(player().current(), "death");
    a.setBool("death", false);
    a.setBool("idle", false);
    run(1);
    EXPECT_EQ(player().current(), "walk");
}

TEST_F(AnimatorTest, AChosenClipGoesOnWithoutRewindingAndAnEndedOneIsNotReplayedWhileItsParameterHolds) {
    Animator& a = animator();
    a.setBool("death", true);
    run(30);  // half a second
    EXPECT_EQ(player().current(), "death");
    EXPECT_NEAR(player().time(), 0.5f, 0.02f);
    // 110 frames in total are about 1.83 s, past the 1.5 s of this clip that does not loop, so its
    // time stays at 1.5.
    run(80);
    EXPECT_EQ(player().current(), "") << "ended in its last pose, not started again";
    EXPECT_FLOAT_EQ(player().time(), 1.5f);
    // Choosing another clip and back starts it again.
    a.setBool("death", false);
    run(1);
    EXPECT_EQ(player().current(), "walk");
    a.setBool("death", true);
    run(1);
    EXPECT_EQ(player().current(), "death");
}

TEST_F(AnimatorTest, WithoutAListItLeavesTheClipPlayerAlone) {
    Object& o = world.createObject("Plain");
    auto& clips = o.add<ClipPlayer>();
    clips.clips = {{"idle", 2.0f, true}};
    // The animator's lists stay empty, so a bool named like a clip starts nothing.
    o.add<Animator>().setBool("idle", true);
    run(2);
    EXPECT_EQ(clips.current(), "");
}

}  // namespace
}  // namespace mc
