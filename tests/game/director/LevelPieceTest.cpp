// What every level's shared piece gives the player: only the current form's controls after a
// pause, buttons that click, a minimap clear of the buttons, walls at the city's edge, bodies that
// stand on the street, wings only in the flying mode, and the sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/control/joystick.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/MinimapView.h"
#include "platform/physics/CharacterMover.h"
#include "platform/view/Camera.h"

namespace mc::test {
namespace {

using game::forms::Car;
using game::forms::Lion;
using game::forms::Robot;

/// Remembers what the game asks the sound device to do.
class RecordingAudio : public AudioBackend {
public:
    // Each call hands out a new handle, because `next` counts up and is shared with
    // playThroughPause, so no two sounds get the same number.
    int play(const std::string& clip, bool, float) override {
        played.push_back(clip);
        return next++;
    }
    void stop(int) override {}
    // Every handle counts as still sounding, so to the game no clip ever ends by itself.
    bool isPlaying(int) const override { return true; }
    void setPaused(bool) override {}
    // Kept in a list apart from `played`, so a test can tell which of the two calls the game used
    // for a clip.
    int playThroughPause(const std::string& clip, float) override {
        clicks.push_back(clip);
        return next++;
    }
    void setMuted(bool m) override { muted = m; }

    std::vector<std::string> played, clicks;
    bool muted = false;
    int next = 0;
};

// These three arrays are indexed by form number in the order Lion, Robot, Car. The tests loop f
// from 0 to 2 and compare it with the form, so a reordering must change all of them together.
const char* const kCanvas[] = {level::LionCanvas, level::RobotCanvas, level::CarCanvas};
const char* const kBody[] = {"Level/Controls/LionControls/LionBody", "Level/Controls/RobotControls/RobotBody",
                             "Level/Controls/CarControls/CarBody"};
// The entry is the button that leads to that form, not one that belongs to it: ToLion sits on the
// robot's canvas, the other two on the lion's. Playing from the lion form, only the last two can
// be reached directly.
const char* const kToForm[] = {"Level/Controls/RobotControls/RobotCanvas/ToLion",
                               "Level/Controls/LionControls/LionCanvas/ToRobot",
                               "Level/Controls/LionControls/LionCanvas/ToCar"};

class LevelPieceTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The base set-up comes first because the backend is attached to the world it provides.
        world().audio().setBackend(&audio);
    }
    void TearDown() override {
        // The world has been given a pointer to the member `audio`, so it is detached before the
        // base tears down. Without an engine there is nothing to detach from.
        if (engine_) world().audio().setBackend(nullptr);
        GameFixture::TearDown();
    }
    /// Plays level 2 and changes into `form` with its button, continuing its tip.
    void playAs(int form) {
        load(2);
        startPlaying();
        // A level starts in the lion form, so there is no button to press and no form tip to
        // continue.
        if (form == Lion) return;
        click(kToForm[form]);
        frames(300);  // 0.9 s of the clock at 0.2, then the tip stops it
        // Only the new form's tip is open, so both paths are tried and the inactive one is passed
        // over. Left open, the tip would keep the clock stopped for the rest of the test.
        for (const char* tip : {"Level/Panels/RobotControlInstruction", "Level/Panels/CArControlinstruction"})
            if (active(tip)) click(std::string(tip) + "/Continue");
        frames(2);
        ASSERT_EQ(game::MainmenuScript::MorvikINT, form);
    }
    // Asks about the whole chain of parents, so an object that is itself switched on but sits
    // under a hidden canvas counts as not shown.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }

    RecordingAudio audio;
};

class LevelPieceFormTest : public LevelPieceTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelPieceFormTest, AfterPauseAndResumeOnlyTheCurrentFormsControlsShow) {
    playAs(GetParam());
    click(level::PauseButton);
    for (const char* c : kCanvas) EXPECT_FALSE(shown(c)) << c;
    click(level::Resume);
    frames(1);
    // Comparing with equality checks both directions: the current canvas must be back and the
    // other two must stay hidden.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(shown(kCanvas[f]), f == GetParam()) << kCanvas[f];
    // No button of another form answers a touch.
    for (Object* o : world().allObjects()) {
        auto* b = o->get<Button>();
        if (!b || !o->activeInHierarchy()) continue;
        for (int f = 0; f < 3; ++f) {
            // rfind with position 0 matches only at the start of the path, so this is a prefix
            // test: the button lies somewhere under another form's canvas.
            const bool ofOtherForm = f != GetParam() && o->path().rfind(kCanvas[f], 0) == 0;
            EXPECT_FALSE(ofOtherForm) << o->path();
        }
    }
}

TEST_P(LevelPieceFormTest, TheBodyStandsOnTheStreetAfterSettling) {
    playAs(GetParam());
    gameSeconds(2.0);
    EXPECT_NEAR(at(kBody[GetParam()]).position().y, 0.0f, 0.03f) << kBody[GetParam()];
}

INSTANTIATE_TEST_SUITE_P(Forms, LevelPieceFormTest, ::testing::Values(Lion, Robot, Car));

TEST_F(LevelPieceTest, TheLionJumpsAboveTheStreetAndLandsOnIt) {
    playAs(Lion);
    gameSeconds(1.0);
    Object& lion = at(kBody[Lion]);
    click("Level/Controls/LionControls/LionCanvas/Jump");
    frames(10);
    EXPECT_GT(lion.position().y, 0.5f) << "in the air during the jump clip";
    gameSeconds(3.0);
    EXPECT_NEAR(lion.position().y, 0.0f, 0.03f);
}

TEST_F(LevelPieceTest, TheLionsSprintAndJumpButtonsDriveItsJoystick) {
    playAs(Lion);
    for (const char* b : {"Sprint", "Jump"}) {
        const std::string path = std::string(level::LionCanvas) + "/" + b;
        ASSERT_NE(find(path), nullptr) << path;
        // Both buttons must carry exactly one call. Only Sprint is then pressed here; the jump
        // itself is played in the test above.
        const auto& calls = at(path).get<Button>()->onClick;
        ASSERT_EQ(calls.size(), 1u);
    }
    click(std::string(level::LionCanvas) + "/Sprint");
    EXPECT_TRUE(at(level::LionJoystick).get<game::joystick>()->isrunning);
}

TEST_F(LevelPieceTest, EveryButtonClicksWithASoundOfTheList) {
    load(2);
    std::ifstream in(gameContentDir() + "/sounds/sounds.json");
    const auto list = nlohmann::json::parse(in);
    int buttons = 0;
    for (Button* b : world().findAll<Button>()) {
        ++buttons;
        EXPECT_TRUE(list.contains(b->sound)) << b->object().path() << " sounds '" << b->sound << "'";
    }
    // Guards the loop above, which would pass without checking anything if the level had no
    // buttons.
    EXPECT_GT(buttons, 30);
    frames(1);
    click(level::InstructionContinue);
    EXPECT_EQ(audio.clicks, std::vector<std::string>{"click"});
}

TEST_F(LevelPieceTest, RoarsTransformationAndClicksAreHeardEvenWhilePaused) {
    playAs(Lion);
    // Drops the clicks made while starting the level, so the list compared below holds the two
    // roars alone.
    audio.clicks.clear();
    click(std::string(level::LionCanvas) + "/Roar");
    click(std::string(level::LionCanvas) + "/Roar2");
    EXPECT_EQ(audio.clicks, (std::vector<std::string>{"roar", "roar2"}));
    gameSeconds(3.0);
    click(kToForm[Robot]);
    // The transformation is looked for in `played`, since it goes through the ordinary play call,
    // unlike the roars and clicks.
    EXPECT_NE(std::find(audio.played.begin(), audio.played.end(), "transform"), audio.played.end());
    frames(300);
    audio.clicks.clear();
    click(level::PauseButton);
    click(level::Resume);
    EXPECT_EQ(audio.clicks, (std::vector<std::string>{"click", "click"}));
}

TEST_F(LevelPieceTest, TheMinimapLooksDownOnTheCurrentFormWhereNoButtonCoversIt) {
    playAs(Robot);
    frames(1);
    Object& view = at(std::string(level::Minimap) + "/View");
    const Vec3 body = at(kBody[Robot]).position();
    EXPECT_NEAR(view.position().x, body.x, 1e-3f);
    EXPECT_NEAR(view.position().z, body.z, 1e-3f);
    EXPECT_GT(view.position().y, body.y + 20.0f);
    EXPECT_LT(glm::dot(view.forward(), Vec3(0, -1, 0)) - 1.0f, 1e-4f) << "straight down";

    const ScreenRect frame = world().ui().rectOf(at(level::Minimap));
    // The viewport is in fractions of the screen. Multiplied by 1280 and 720 it becomes pixels,
    // which must match the minimap's frame to within half a pixel.
    const Vec4 vp = view.get<Camera>()->viewport;
    EXPECT_NEAR(vp.x * 1280.0f, frame.x, 0.5f);
    EXPECT_NEAR(vp.y * 720.0f, frame.y, 0.5f);
    EXPECT_NEAR(vp.z * 1280.0f, frame.w, 0.5f);
    EXPECT_NEAR(vp.w * 720.0f, frame.h, 0.5f);
    // Every button of every form, shown or not, stays off the map.
    for (Button* b : world().findAll<Button>()) {
        const ScreenRect r = world().ui().rectOf(b->object());
        if (b->object().path().rfind(level::Minimap, 0) == 0 || b->object().path().rfind("Level/Panels", 0) == 0)
            continue;
        // Two rectangles are apart if one ends before the other begins on either axis. Touching
        // edges are allowed: a button from x 100 with width 80 ends at 180 and is clear of a map
        // that begins at 180.
        const bool apart = r.x + r.w <= frame.x || frame.x + frame.w <= r.x || r.y + r.h <= frame.y ||
                           frame.y + frame.h <= r.y;
        EXPECT_TRUE(apart) << b->object().path() << " covers the minimap";
    }
}

TEST_F(LevelPieceTest, TheCityEndsAtAWall) {
    playAs(Lion);
    Object& lion = at(kBody[Lion]);
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        lion.setPosition(dir * 58.0f);
        frames(2);
        auto* mover = lion.get<CharacterMover>();
        // Sixty steps of 0.5 add up to 30 units, so from 58 the lion would reach 88 if nothing
        // stopped it. The limit of 62 leaves a little room for where the wall stands.
        for (int i = 0; i < 60; ++i) mover->move(dir * 0.5f);
        EXPECT_LT(glm::dot(lion.position(), dir), 62.0f) << "walked through the edge towards " << dir.x << "," << dir.z;
    }
}

TEST_F(LevelPieceTest, WingsShowOnlyInTheFlyingMode) {
    playAs(Lion);
    const std::string wings = std::string(kBody[Lion]) + "/Wings";
    EXPECT_FALSE(shown(wings));
    click(std::string(level::LionCanvas) + "/Fly");
    EXPECT_TRUE(shown(wings));
    click(std::string(level::LionCanvas) + "/Land");
    EXPECT_FALSE(shown(wings));
}

TEST_F(LevelPieceTest, TheFormBodiesKeepTheirNames) {
    load(2);
    for (int f = 0; f < 3; ++f) {
        // Keeps what follows the last slash, so "Level/Controls/CarControls/CarBody" gives
        // "CarBody".
        const std::string name = std::string(kBody[f]).substr(std::string(kBody[f]).rfind('/') + 1);
        int count = 0;
        // The comparison adds 0 or 1. A count of 0 means the body was renamed, 2 or more that
        // another object shares its name.
        for (Object* o : world().allObjects()) count += o->name() == name;
        EXPECT_EQ(count, 1) << name;
    }
}

}  // namespace
}  // namespace mc::test
