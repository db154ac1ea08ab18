// The robbers' getaway: the cut-scene begins with a "Robber" contact only, runs its three steps on
// the game clock, shows the instruction panel once 7.5 s after the first contact, and sets the
// chase's text by build index.
#include <gtest/gtest.h>

#include "game/actors/ChaseFixture.h"

namespace mc::test {
namespace {

using game::Robber;

using GetawayTest = ChaseFixture;

// Drives the cut-scene by calling onTriggerBegin directly and stepping the game clock, then reads
// which objects are active. A contact hides both robbers and starts a timed sequence: smoke and
// dust first, then the health display and the moving car, and last the panel, which stops the
// clock. OkBtn ends that pause and restores the minimap and robot controls hidden at the start.
// Each test sets the build index before it builds the scene, and the index decides the text shown
// with the panel.
TEST_F(GetawayTest, HidesTheMinimapAndTheRobotControlsBeforeItsFirstFrame) {
    atIndex(4);
    Getaway g = getaway();
    frames(1);
    EXPECT_FALSE(g.minimap->activeSelf());
    EXPECT_FALSE(g.robotCanvas->activeSelf());
    EXPECT_TRUE(g.robber1->activeSelf());
}

TEST_F(GetawayTest, AContactOfAnyOtherTagLeavesTheCutSceneAlone) {
    atIndex(4);
    Getaway g = getaway();
    frames(1);
    // The tag must match exactly: a lower-case first letter or a trailing blank is enough to be
    // ignored.
    for (const char* tag : {"Player", "ChaseCar", "robber", "Robber ", "", "Fire"}) g.robber->onTriggerBegin(contact(tag));
    // Longer than the whole 7.5 s sequence, so one started by mistake would have shown its panel
    // by now.
    gameSeconds(10.0, kQuarter);
    EXPECT_TRUE(g.robber1->activeSelf());
    EXPECT_TRUE(g.robber2->activeSelf());
    EXPECT_FALSE(g.smoke->activeSelf());
    EXPECT_FALSE(g.tyreDust->activeSelf());
    EXPECT_FALSE(g.car->get<game::AgentTraffic>()->enabled());
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_TRUE(g.movieCam->activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_EQ(g.text->text, kSceneText);
}

TEST_F(GetawayTest, TheRobbersVanishAndTheCarDrivesOffInThreeSteps) {
    atIndex(5);
    Getaway g = getaway();
    frames(1, kQuarter);
    g.robber->onTriggerBegin(contact("Robber"));
    const double start = now();
    // Checked without running a frame: the robbers are hidden within the contact call itself, and
    // only the later steps wait on the clock.
    EXPECT_FALSE(g.robber1->activeSelf());
    EXPECT_FALSE(g.robber2->activeSelf());

    gameSeconds(1.25, kQuarter);
    EXPECT_FALSE(g.smoke->activeSelf()) << "before 1.5 s";
    // Quarter-second frames land exactly on the step times, so each step is checked one frame
    // before it is due or in the frame it happens: 1.25 + 0.25 = 1.5 s here.
    gameSeconds(0.25, kQuarter);
    EXPECT_TRUE(g.smoke->activeSelf()) << "at 1.5 s";
    EXPECT_TRUE(g.tyreDust->activeSelf());
    EXPECT_FALSE(g.health->activeSelf());

    // The second step comes 2.5 s after the first, at 1.5 + 2.5 = 4 s. It switches the smoke off
    // again but leaves the tyre dust on.
    gameSeconds(2.5, kQuarter);
    EXPECT_TRUE(g.health->activeSelf()) << "at 4 s";
    EXPECT_FALSE(g.smoke->activeSelf());
    EXPECT_TRUE(g.tyreDust->activeSelf());
    EXPECT_TRUE(g.car->get<game::AgentTraffic>()->enabled());
    EXPECT_TRUE(g.tyre->get<game::Rotation>()->enabled());
    EXPECT_TRUE(g.tyre1->get<game::Rotation>()->enabled());
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_TRUE(g.movieCam->activeSelf());

    // 4 + 3.25 = 7.25 s, the last frame before the third step.
    gameSeconds(3.25, kQuarter);
    EXPECT_FALSE(g.panel->activeSelf()) << "before 7.5 s";
    gameSeconds(0.25, kQuarter);
    EXPECT_NEAR(now() - start, 7.5, 1e-6);
    EXPECT_TRUE(g.panel->activeSelf());
    EXPECT_TRUE(g.robotController->activeSelf());
    EXPECT_FALSE(g.movieCam->activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_EQ(g.text->text, Robber::kChaseText);
    EXPECT_FALSE(g.minimap->activeSelf()) << "the map comes back with the continue button";

    // The third step left the time scale at 0, so game time stands still until this call sets it
    // back to 1.
    g.robber->OkBtn();
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_TRUE(g.minimap->activeSelf());
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_TRUE(g.robotCanvas->activeSelf());
}

TEST_F(GetawayTest, ASecondRobberContactEndsWithTheFirstSoThePanelComesOnce) {
    atIndex(7);
    Getaway g = getaway();
    frames(1, kQuarter);
    g.robber->onTriggerBegin(contact("Robber"));
    const double first = now();
    gameSeconds(1.0, kQuarter);
    // Started 1 s after the first, this sequence would reach its own third step at 8.5 s.
    g.robber->onTriggerBegin(contact("Robber"));
    // The first sequence's step 3 stops the clock at 7.5 s: the second never gets there.
    gameSeconds(7.5 - (now() - first), kQuarter);
    ASSERT_EQ(world().clock().timeScale(), 0.0f);
    // Counts activations in the trace, since activeSelf alone could not tell a panel shown once
    // from one shown twice.
    EXPECT_EQ(tracedFor("activated", "InstructionPanel"), 1);
    g.robber->OkBtn();
    // Had the second run on, it would show the panel again and stop the clock 1 s later.
    gameSeconds(5.0, kQuarter);
    EXPECT_EQ(tracedFor("activated", "InstructionPanel"), 1);
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_EQ(g.text->text, Robber::kShootDownText);
}

TEST_F(GetawayTest, TheChaseTextFollowsTheBuildIndexAndStaysTheScenesOutsideFourToNine) {
    // Runs past both ends of 4 to 9, so the indexes that keep the scene's own text are covered on
    // either side.
    for (int index = 0; index <= 12; ++index) {
        atIndex(index);
        Getaway g = getaway();
        frames(1, kQuarter);
        g.robber->onTriggerBegin(contact("Robber"));
        gameSeconds(7.5, kQuarter);
        ASSERT_TRUE(g.panel->activeSelf()) << "index " << index;
        std::string expected = kSceneText;
        if (index >= 4 && index <= 6) expected = Robber::kChaseText;
        if (index >= 7 && index <= 9) expected = Robber::kShootDownText;
        EXPECT_EQ(g.text->text, expected) << "index " << index;
    }
    // Each text starts and ends with one blank, as the game shows it.
    EXPECT_EQ(std::string(Robber::kChaseText), " Chase the Robbers Car ");
    EXPECT_EQ(std::string(Robber::kShootDownText), " Shoot down the Gangster Car before it reaches the enemy hideout ");
}

TEST_F(GetawayTest, ACarWithoutItsAgentEndsTheSecondStepThere) {
    atIndex(4);
    // Builds the car without its AgentTraffic. The second step needs it after showing the health
    // display and hiding the smoke, but before starting the tyres, so the checks below show where
    // the step broke off.
    Getaway g = getaway(false);
    frames(1, kQuarter);
    g.robber->onTriggerBegin(contact("Robber"));
    // Past 7.5 s, when the third step would have shown the panel and stopped the clock.
    gameSeconds(8.0, kQuarter);
    EXPECT_TRUE(g.health->activeSelf()) << "the actions before the missing agent ran";
    EXPECT_FALSE(g.smoke->activeSelf());
    EXPECT_FALSE(g.tyre->get<game::Rotation>()->enabled()) << "the actions after it did not";
    EXPECT_FALSE(g.panel->activeSelf()) << "and the sequence ended";
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace mc::test
