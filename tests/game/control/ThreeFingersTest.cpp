// Three fingers at once in level 2 as the robot: one steers with the stick, one holds the punch
// button, one taps the jump button; each reaches only its own element. Played through the input
// model and from content/replays/three_fingers.jsonl through the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/RunOptions.h"
#include "app/runner/Runner.h"
#include "game/GameFixture.h"
#include "game/control/PlayerJoyStickMouse1.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/input/Input.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using game::PlayerJoyStickMouse1;

// The same string finds the body in the world, filters the trace by path and names the watched
// object in the replay's final line, so all three must go on using one spelling.
constexpr const char* kBody = "Level/Controls/RobotControls/RobotBody";
constexpr const char* kPunchReady = "Level/Controls/RobotControls/RobotSticks/MoveButtons/Punch/Ready";
const Vec2 kStick{192.0f, 136.8f};
const Vec2 kPunch{90.0f, 340.0f};
const Vec2 kJump{1180.0f, 440.0f};

class ThreeFingersTest : public GameFixture {
  protected:
    // Counts the body's plays of one clip since the trace was last cleared. The whole comparison
    // binds tighter than +=, so each trace line adds 0 or 1.
    int played(const std::string& clip) const {
        int n = 0;
        for (const auto& l : trace) n += l["event"] == "clip_played" && l["path"] == kBody && l["clip"] == clip;
        return n;
    }
    // A failed ASSERT ends only this helper. The failure is recorded, but the calling test runs
    // on.
    void click(const char* path) {
        Object* o = world().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(world().ui().click(*o)) << path;
    }
    // Hands over the complete list of touches, then runs n frames. A finger that stays down has to
    // be listed again in the next call, as Stationary, even when only another finger changes.
    void fingers(std::vector<Touch> t, int n = 1) {
        world().input().setTouches(std::move(t));
        frames(n);
    }
};

TEST_F(ThreeFingersTest, TheStickAPressAndATapAtOnceEachReachOnlyTheirOwnElement) {
    load(2);
    world().input().setPlatform(RuntimePlatform::Android);
    frames(2);
    click("Level/Panels/Instructionpanel/Continue");
    // The tip may or may not be up at this point, so it is continued only when it is really shown.
    if (Object* tip = world().findPath("Level/Panels/LionControlInstruction"); tip && tip->activeSelf())
        click("Level/Panels/LionControlInstruction/Continue");
    click("Level/Controls/LionControls/LionCanvas/ToRobot");
    frames(300);  // the transformation, on a clock slowed to 0.2
    if (Object* tip = world().findPath("Level/Panels/RobotControlInstruction"); tip && tip->activeSelf())
        click("Level/Panels/RobotControlInstruction/Continue");
    frames(5);
    // Form 1 is the robot. The rest is meaningless in another form, so the test stops here if the
    // transformation has not finished.
    ASSERT_EQ(game::MainmenuScript::MorvikINT, 1);
    Object& body = *world().findPath(kBody);
    const Vec3 start = body.position();
    // Drops the clips played during setup and the transformation, so the counts below start from
    // zero.
    trace.clear();

    fingers({{0, TouchPhase::Began, kStick}}, 1);
    // Finger 0 is dragged 38 units up from where it went down and kept there for ten frames, which
    // sets the robot walking before the other fingers arrive.
    fingers({{0, TouchPhase::Moved, kStick + Vec2(0.0f, 38.0f)}}, 10);
    fingers({{0, TouchPhase::Stationary, kStick + Vec2(0.0f, 38.0f)}, {1, TouchPhase::Began, kPunch}});
    EXPECT_EQ(played("Punch"), 1);
    // The Ready object is hidden for as long as the punch button is held, which makes it the sign
    // of whether finger 1 still counts as pressing.
    EXPECT_FALSE(world().findPath(kPunchReady)->activeSelf());
    fingers({{0, TouchPhase::Stationary, kStick + Vec2(0.0f, 38.0f)},
             {1, TouchPhase::Stationary, kPunch},
             {2, TouchPhase::Began, kJump}});
    // The tap is Began in one frame and Ended in the next, while fingers 0 and 1 stay down.
    fingers({{0, TouchPhase::Stationary, kStick + Vec2(0.0f, 38.0f)},
             {1, TouchPhase::Stationary, kPunch},
             {2, TouchPhase::Ended, kJump}});
    EXPECT_EQ(played("jumpup"), 1) << "the tap on the jump button";
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched) << "the stick still follows finger 0";
    fingers({{0, TouchPhase::Stationary, kStick + Vec2(0.0f, 38.0f)}, {1, TouchPhase::Ended, kPunch}});
    EXPECT_TRUE(world().findPath(kPunchReady)->activeSelf());
    // This clip marks the release of the stick. The count runs from the clearing of the trace, so
    // it covers the lifting of both finger 2 and finger 1.
    EXPECT_EQ(played("shootidle"), 0) << "no finger but the stick's releases the stick";
    fingers({{0, TouchPhase::Ended, kStick + Vec2(0.0f, 38.0f)}});
    EXPECT_EQ(played("shootidle"), 1);
    const Vec3 moved = body.position() - start;
    // The Vec2 is built from x and z, so its y is the distance along world z: a move of (0.1, 0,
    // 0.8) is compared as 0.8.
    EXPECT_GT(Vec2(moved.x, moved.z).y, 0.5f) << "walked forward while the other fingers pressed";
}

TEST_F(ThreeFingersTest, TheReplayDrivesTheRobotAndTheFlyingHorseWithThreeFingers) {
    TempDir dir;
    app::RunOptions o;
    o.headless = true;
    o.scene = "2";
    o.frames = 1040;
    o.input = (fs::path(gameContentDir()) / "replays" / "three_fingers.jsonl").string();
    o.trace = (dir / "trace.jsonl").string();
    o.store = (dir / "store.json").string();
    // The final trace line reports the watched objects under exactly these strings, so the lookups
    // at the end must repeat them.
    o.watch = {kBody, "LionBody"};
    ::testing::internal::CaptureStderr();
    // EXPECT rather than ASSERT, so that a failed run still reaches the next line, which ends the
    // capture and shows what was printed.
    EXPECT_EQ(app::runHeadless(o), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    std::vector<Json> lines;
    std::ifstream in(o.trace);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(Json::parse(l));
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> seen;
    // Merges the body's clips and the punch button's changes into one list in trace order, so the
    // comparison checks their sequence as well as their number.
    for (const auto& l : lines) {
        if (l["event"] == "clip_played" && l["path"] == kBody) seen.push_back(l["clip"].get<std::string>());
        if ((l["event"] == "activated" || l["event"] == "deactivated") && l["path"] == kPunchReady)
            seen.push_back(l["event"].get<std::string>() + " punch");
    }
    // The transformation's idle; walking with the stick; the punch pressed; the jump tapped and
    // coming down; the punch let go; the stick let go; the jump's end.
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "shootwalk", "Punch", "deactivated punch", "jumpup",
                                              "activated punch", "jumpdown", "shootidle", "idle"}));
    // The runner's closing summary is the last line of the trace; the values below are the state
    // after the last frame.
    const Json& fin = lines.back();
    ASSERT_EQ(fin["event"], "final");
    EXPECT_EQ(fin["MainmenuScript.MorvikINT"], 0) << "back to the lion for the flight";
    // Index 2 of the position is z, the direction of walking; index 1, used for the horse, is the
    // height.
    EXPECT_GT(fin["watch"][kBody]["position"][2].get<float>(), 3.0f) << "the robot walked forward";
    // The flying horse: one finger on its stick, one holding the climb button, one tapping sprint.
    EXPECT_GT(fin["watch"]["LionBody"]["position"][1].get<float>(), 5.0f) << "the horse climbed";
}

}  // namespace
}  // namespace mc::test
