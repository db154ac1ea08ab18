// The levels' intro camera and the start helper: the intro keeps its objects hidden for six
// seconds of game clock (so not while the instruction panel stops the clock), then shows them and
// switches its camera off; a second end started by OKLASER repeats the steps later.
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frontend/FrontendFixture.h"
#include "platform/view/Camera.h"
#include "platform/view/RegisterView.h"

namespace mc::test {
namespace {

using Json = nlohmann::json;

// The object whose Camera component the intro switches off at its end. The tests look at the
// component's enabled flag, not at whether the object is active.
constexpr const char* kIntroCamera = "Intro/IntroCamera";
// Stands for the objects the intro keeps hidden: inactive until the end, active afterwards.
constexpr const char* kKills = "Level/HUD/EnemyCounter";

using IntroAndStartTest = FrontendFixture;

// The director has to start after the intro, because the intro sets the clock running when it
// starts and would otherwise undo the stop behind the instructions. The six seconds count from
// startPlaying: at 5.9 s nothing has changed, at 6.1 s the camera is off and the counter shows.
TEST_F(IntroAndStartTest, ALevelStartsStoppedBehindItsInstructionsAndTheIntroRunsOnceItPlays) {
    load("2");
    frames(1);
    EXPECT_EQ(world().clock().timeScale(), 0.0f) << "the director starts after the intro, so its stopped clock holds";
    EXPECT_TRUE(host.keepScreenOn);
    EXPECT_FALSE(active(kKills));
    Camera* camera = at(kIntroCamera).get<Camera>();
    ASSERT_NE(camera, nullptr);
    frames(600);
    EXPECT_TRUE(camera->enabled()) << "the intro waits while the clock stands";

    startPlaying();
    gameSeconds(5.9);
    EXPECT_TRUE(camera->enabled());
    EXPECT_FALSE(active(kKills));
    gameSeconds(0.2);
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(active(kKills));
}

// Runs the intro in a scene of three objects: A is what it hides, LaserPanel is what OKLASER
// closes, and Intro carries both the camera and the Movie.
class MovieSceneTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // The scene names its components by type, so the view components are registered before the
        // world loads it.
        registerViewComponents();
        const Json scene = {{"objects",
                             {{{"name", "A"}},
                              {{"name", "LaserPanel"}},
                              {{"name", "Intro"},
                               {"components",
                                {{{"type", "Camera"}},
                                 {{"type", "Movie"}, {"Arreay", {"A"}}, {"LaserPanel", "LaserPanel"}}}}}}}};
        // Held by the fixture and not by SetUp, so the content folder stays in place while the
        // test runs.
        content = std::make_unique<ContentFolder>(std::vector<std::string>{"boot", "intro"},
                                                  std::map<std::string, Json>{{"intro", scene}});
        startWorld(content->dir());
        load("intro");
    }
    std::unique_ptr<ContentFolder> content;
};

// Quarter-second frames add up exactly in floating point, so the ends fall on whole frames.
// OKLASER comes at 2 s, the first end at 6 s and the second at 8 s. The first frame also shows
// that the intro itself restarts a stopped clock.
TEST_F(MovieSceneTest, OkLaserTwoSecondsInRepeatsTheEndAtEightSeconds) {
    world().clock().setTimeScale(0.0f);
    world().frame(kQuarter);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(active("A"));
    gameSeconds(2.0, kQuarter);
    press("Intro", "Movie", "OKLASER");
    EXPECT_FALSE(active("LaserPanel"));
    gameSeconds(4.0, kQuarter);
    EXPECT_TRUE(active("A"));
    EXPECT_FALSE(at("Intro").get<Camera>()->enabled());
    // The first end has already shown A, so it is hidden by hand; only then can the second end be
    // seen. At 7.75 s it is still hidden, at 8 s it is back.
    at("A").setActive(false);
    gameSeconds(1.75, kQuarter);
    EXPECT_FALSE(active("A"));
    gameSeconds(0.25, kQuarter);
    EXPECT_TRUE(active("A")) << "the second end, six seconds after OKLASER";
}

// The clock is stopped after the load and before the first frame, so the running clock afterwards
// is the start helper's work.
TEST_F(IntroAndStartTest, StartScriptRunsTheClockAndHidesItsList) {
    load("levelgrid");
    world().clock().setTimeScale(0.0f);
    frames(1);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    for (const char* p : {"GridCanvas/SelectLevel", "GridCanvas/Loadingpanel", "GridCanvas/ExitPanel"})
        EXPECT_FALSE(active(p)) << p;
}

// A back press on the instructions is dropped, not kept for later: after startPlaying it takes a
// new press to pause. Resuming works although the pause has stopped the clock, so the key must not
// depend on game time.
TEST_F(IntroAndStartTest, TheBackKeyIsIgnoredOnTheInstructionsThenPausesAndResumesTheLevel) {
    load("2");
    frames(1);
    back();
    EXPECT_FALSE(active(level::pausepanel)) << "the instructions take the key";
    EXPECT_TRUE(active(level::Instructionpanel));
    startPlaying();
    back();
    EXPECT_TRUE(active(level::pausepanel));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    back();
    EXPECT_FALSE(active(level::pausepanel));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
}

// Each back call is one press and moves one step: level selection, form choice, start panel, exit
// panel. On the exit panel the key closes it again, so a third press is needed before Yes can be
// clicked.
TEST_F(IntroAndStartTest, TheBackKeyOnTheMainMenuStepsBackAndAsksBeforeQuitting) {
    openAnsweredMenu();
    click(menu::Play);
    click(menu::Lion);
    back();
    EXPECT_FALSE(active(menu::SelectLevel));
    EXPECT_TRUE(active(menu::FormSelect));
    back();
    EXPECT_TRUE(active(menu::Startpanel));
    EXPECT_FALSE(active(menu::FormSelect));
    back();
    EXPECT_TRUE(active(menu::ExitPanel));
    back();
    EXPECT_FALSE(active(menu::ExitPanel));
    EXPECT_FALSE(world().quitRequested());
    back();
    click("MenuCanvas/ExitPanel/Card/Yes");
    EXPECT_TRUE(world().quitRequested());
}

// Loads the menu without a stored answer. The key may neither close the dialog nor act on the menu
// beneath it by opening the exit panel.
TEST_F(IntroAndStartTest, TheBackKeyLeavesTheConsentDialogOpen) {
    load(build::Menu);
    frames(1);
    back();
    EXPECT_TRUE(active(menu::Dialog));
    EXPECT_FALSE(active(menu::ExitPanel));
}

}  // namespace
}  // namespace mc::test
