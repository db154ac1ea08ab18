// Loading scenes by build index or name, at once (at the end of the frame) or over several frames.
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/scene/FieldProbe.h"

namespace mc::test {
namespace {

using Lines = std::vector<std::string>;

// Asks for a scene by build index from its frame update in frame `atFrame`.
class SceneSwitch : public Behaviour {
public:
    // Nothing here is set from a scene file; the test sets the frame in code and leaves the index
    // at 1, which is beta.
    static void describe(ClassBuilder<SceneSwitch>&) {}
    long long atFrame = 2;
    int index = 1;

protected:
    void onUpdate() override {
        // The equality makes it ask once. If the component is added after that frame has passed,
        // it never asks.
        if (clock().frameCount() == atFrame) world().scenes().load(index);
    }
};

// Every test starts with alpha loaded and no frame run yet. The types are registered first, then
// the list is read, then the scene is loaded, as each step may need the one before it.
class SceneManagerTest : public WorldFixture {
protected:
    SceneManagerTest() {
        registerFieldProbe();
        TypeRegistry::global().add<SceneSwitch>("SceneSwitch");
        EXPECT_TRUE(world.scenes().loadList().ok());
        EXPECT_TRUE(world.scenes().loadNow("alpha").ok());
    }
    SceneManager& scenes() { return world.scenes(); }
};

TEST_F(SceneManagerTest, TheListGivesBuildIndexAndName) {
    // Only a lower bound, so scenes can be appended to the list. Index 3 is used further down,
    // which needs at least four entries.
    EXPECT_GE(scenes().sceneCount(), 4);
    EXPECT_EQ(scenes().indexOf("alpha"), 0);
    EXPECT_EQ(scenes().indexOf("beta"), 1);
    // A name that is not on the list gives no value, not an error and not -1.
    EXPECT_EQ(scenes().indexOf("gamma"), std::nullopt);
    EXPECT_EQ(scenes().loadedIndex(), 0);
    EXPECT_EQ(scenes().activeName(), "alpha");
    const auto loaded = traced("scene_loaded");
    // The one entry comes from the load in the fixture's constructor.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["index"], 0);
    EXPECT_EQ(loaded[0]["name"], "alpha");
}

TEST_F(SceneManagerTest, ALoadByIndexReplacesTheSceneAtTheEndOfTheFrame) {
    world.findPath("AlphaRoot")->add<SceneSwitch>().atFrame = 2;
    // Frame 1 passes without a request, because the switch waits for frame 2.
    run(1);
    Journal::clear();
    run(1);
    // The old scene runs its whole frame; the swap comes at the end, and the new scene is created
    // then and starts in the next frame.
    EXPECT_EQ(Journal::inFrame(2), (Lines{"alpha.fixed", "alpha.update", "alpha.late", "alpha.disable",
                                          "alpha.destroy", "beta.create", "beta.enable"}));
    EXPECT_EQ(scenes().loadedIndex(), 1);
    EXPECT_EQ(scenes().activeName(), "beta");
    EXPECT_EQ(world.findPath("AlphaRoot"), nullptr);
    ASSERT_NE(world.findPath("BetaRoot"), nullptr);
    EXPECT_EQ(world.roots().size(), 2u);
    // The clock's time since the scene load begins again at the swap.
    EXPECT_NEAR(world.clock().timeSinceSceneLoad(), 0.0, 1e-9);
    // Run with 0.0f as the second argument; the expected lines hold no fixed step, unlike those of
    // frame 2.
    run(1, 0.0f);
    EXPECT_EQ(Journal::inFrame(3), (Lines{"beta.start", "beta.update", "beta.late"}));
    EXPECT_EQ(traced("scene_loaded").back()["name"], "beta");
}

TEST_F(SceneManagerTest, ALoadByNameAskedBetweenFramesSwapsAtTheEndOfTheNextFrame) {
    // The request is accepted at once, but the old scene stays until a frame has been run.
    ASSERT_TRUE(scenes().load("beta"));
    EXPECT_NE(world.findPath("AlphaRoot"), nullptr);
    run(1);
    EXPECT_EQ(world.findPath("AlphaRoot"), nullptr);
    EXPECT_NE(world.findPath("BetaRoot"), nullptr);
    EXPECT_EQ(scenes().loadedIndex(), 1);
}

TEST_F(SceneManagerTest, AnAsyncLoadReportsProgressOverFramesThenADoneFlag) {
    run(1);
    const auto load = scenes().loadAsync("beta");
    ASSERT_NE(load, nullptr);
    std::vector<float> progress;
    int framesWithOldScene = 0;
    // The limit of 30 frames keeps a load that never finishes from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 30 && !load->isDone(); ++i) {
        EXPECT_EQ(scenes().activeName(), "alpha");
        ++framesWithOldScene;
        run(1);
        progress.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_GE(framesWithOldScene, 2);  // more than one frame: a loading bar can move
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    // Leaves out the last value, which must be exactly 1. Writing i + 1 on the left avoids size()
    // - 1, which would wrap round to a huge number for an empty list.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], 0.0f);
        EXPECT_LT(progress[i], 1.0f);
    }
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(scenes().activeName(), "beta");
    EXPECT_NE(world.findPath("BetaRoot"), nullptr);
    // The extra one is the frame run before the load was asked for. If the loop took 2 frames,
    // alpha has 3 updates, so it also ran in the frame of the swap.
    EXPECT_EQ(Journal::count("alpha.update"), framesWithOldScene + 1);
    // The swap came at the end of the last frame, so beta was created in it.
    EXPECT_EQ(Journal::framesOf("beta.create"), (std::vector<long long>{world.clock().frameCount()}));
}

TEST_F(SceneManagerTest, AnAsyncLoadByIndex) {
    const auto load = scenes().loadAsync(3);
    ASSERT_NE(load, nullptr);
    run(5);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(scenes().loadedIndex(), 3);
    EXPECT_EQ(scenes().activeName(), "pieced");
}

// Goes through the three ways to load by name: at once, at the end of a frame and over several
// frames. Alpha is loaded in between, so that the missing index and the name cannot be left over
// from the step before.
TEST_F(SceneManagerTest, ASceneFileOffTheListLoadsByNameWithoutABuildIndex) {
    ASSERT_EQ(scenes().indexOf("unlisted"), std::nullopt);
    ASSERT_TRUE(scenes().loadNow("unlisted").ok());
    EXPECT_EQ(scenes().loadedIndex(), SceneManager::kUnlisted);
    EXPECT_EQ(scenes().activeName(), "unlisted");
    EXPECT_NE(world.findPath("UnlistedRoot"), nullptr);
    // The trace writes the unlisted index as -1.
    EXPECT_EQ(traced("scene_loaded").back()["index"], -1);

    ASSERT_TRUE(scenes().load("alpha"));
    run(1);
    ASSERT_EQ(scenes().loadedIndex(), 0);
    ASSERT_TRUE(scenes().load("unlisted"));
    run(1);
    EXPECT_EQ(scenes().loadedIndex(), SceneManager::kUnlisted);

    ASSERT_TRUE(scenes().loadNow("alpha").ok());
    const auto load = scenes().loadAsync("unlisted");
    ASSERT_NE(load, nullptr);
    run(5);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(scenes().activeName(), "unlisted");
    EXPECT_EQ(scenes().loadedIndex(), SceneManager::kUnlisted);
}

// Requests that cannot be met are refused at once, with false or a null handle, and leave nothing
// pending: the three frames that follow change no scene.
TEST_F(SceneManagerTest, AnUnknownIndexOrNameIsReportedAndTheSceneGoesOn) {
    run(1);
    Object* alpha = world.findPath("AlphaRoot");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(scenes().load(99));
    EXPECT_FALSE(scenes().load(-1));
    EXPECT_FALSE(scenes().load("gamma"));
    // Nothing was started, so there is no handle to ask for progress; callers have to check for
    // null.
    EXPECT_EQ(scenes().loadAsync(99), nullptr);
    EXPECT_EQ(scenes().loadAsync("gamma"), nullptr);
    run(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("99"), std::string::npos) << err;
    EXPECT_NE(err.find("-1"), std::string::npos) << err;
    EXPECT_NE(err.find("gamma"), std::string::npos) << err;
    EXPECT_EQ(world.findPath("AlphaRoot"), alpha);
    EXPECT_EQ(scenes().activeName(), "alpha");
    EXPECT_EQ(scenes().loadedIndex(), 0);
    // One frame before the refused requests and three after them.
    EXPECT_EQ(Journal::count("alpha.update"), 4);
    EXPECT_EQ(Journal::count("alpha.destroy"), 0);
    // Still only the load made by the fixture.
    EXPECT_EQ(traced("scene_loaded").size(), 1u);
}

// No frame is run in this test, so the swap has to happen inside the call itself. The two refused
// loads come first and must leave alpha in place.
TEST_F(SceneManagerTest, LoadingNowReplacesAtOnceAndAnUnknownSceneIsAnError) {
    EXPECT_FALSE(scenes().loadNow(42).ok());
    EXPECT_FALSE(scenes().loadNow("gamma").ok());
    EXPECT_EQ(scenes().activeName(), "alpha");
    EXPECT_TRUE(scenes().loadNow(1).ok());
    EXPECT_EQ(scenes().activeName(), "beta");
    EXPECT_EQ(world.findPath("AlphaRoot"), nullptr);
}

TEST_F(SceneManagerTest, SequencesAndRepeatingCallsOfTheOldSceneEndWithIt) {
    // The reference is valid only until the swap, which destroys AlphaRoot and its components. The
    // flags are set before the first frame because they take effect on start.
    Recorder& r = *world.findPath("AlphaRoot")->get<Recorder>();
    r.stepsOnStart = true;
    r.tickOnStart = true;
    run(3);
    ASSERT_TRUE(scenes().load("beta"));
    run(1);
    // Cleared after the swap, so a step or tick counted below can only come from a sequence or
    // repeating call that outlived its scene.
    Journal::clear();
    run(5);
    EXPECT_EQ(Journal::count("alpha.step"), 0);
    EXPECT_EQ(Journal::count("alpha.tick"), 0);
}

}  // namespace
}  // namespace mc::test
