// The small controls: the punch and kick buttons, the climb and descend controls of the flying
// body (with height limits, and with keys and no limits), the brake light and the grass sensor.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/control/BrakeLiught.h"
#include "game/control/Floordetect.h"
#include "game/control/PantharScript.h"
#include "game/control/RobotContro.h"
#include "game/control/Shark.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace mc::test {
namespace {

using game::BrakeLiught;
using game::Floordetect;
using game::PantharScript;
using game::RobotContro;
using game::Shark;

// Exercises small control components by calling their operations by name, as buttons do, or by
// setting keys, axes and touches, then stepping frames of 1/60 s. flyer() supplies the body that
// the controls move or animate and that carries the grass sensor. Results are read from positions,
// from which objects are active, and from the trace of played clips. Speeds are per second, so 60
// frames give the distance for one second. Shark and PantharScript run through tables of cases,
// since their inputs combine.
class AuxiliaryControlsTest : public GameFixture {
  protected:
    /// A flying body at height `y`, with a mover and the clip "fly", far from everything.
    Object& flyer(float y) {
        Object& b = world().createObject("Flyer");
        b.setPosition(Vec3(0.0f, y, 0.0f));
        // The centre lies one unit above the object's position; the lawns of the grass test are
        // placed at that height to meet it.
        b.add<CharacterMover>().setCenter(Vec3(0.0f, 1.0f, 0.0f));
        auto& clips = b.add<ClipPlayer>();
        clips.clips = {{"fly", 1.0f, true}, {"Punch", 0.6f, false}, {"Kick", 0.8f, false}};
        return b;
    }
    int played(const std::string& path, const std::string& clip) const {
        int n = 0;
        // Each comparison adds 0 or 1. The trace keeps growing, so the count covers everything
        // since it was last cleared.
        for (const auto& l : trace) n += l["event"] == "clip_played" && l["path"] == path && l["clip"] == clip;
        return n;
    }
    // A fatal assertion in a helper leaves only the helper, so the calling test carries on after a
    // failed press.
    void press(Component& c, const char* op) { ASSERT_TRUE(world().call(c, op)) << op; }
    /// One frame of 1/60 s; keys that went down or up are forgotten after it.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Only the changes are forgotten, not the held state: PantharTest sets a key once and
            // counts on it for 60 frames.
            world().input().beginFrame();
        }
    }
};

TEST_F(AuxiliaryControlsTest, PunchAndKickPlayTheirClipsAndHideTheirObjectsUntilTheMoveEnds) {
    Object& robot = flyer(0.0f);
    Object& punch = world().createObject("PunchReady");
    Object& kick = world().createObject("KickReady");
    auto& r = world().createObject("Moves").add<RobotContro>();
    r.robot = &robot;
    r.punch = &punch;
    r.kick = &kick;
    run();
    press(r, "PunchDown");
    // Checked before a frame has run, so the object must be hidden by the press itself.
    EXPECT_FALSE(punch.activeSelf());
    EXPECT_TRUE(RobotContro::PuchON);
    press(r, "PunchDown");  // again before the end: the clip plays again
    run();
    EXPECT_EQ(played("Flyer", "Punch"), 1) << "a clip that plays goes on without a second start";
    press(r, "Punch");
    EXPECT_TRUE(punch.activeSelf());
    press(r, "KickDown");
    EXPECT_FALSE(kick.activeSelf());
    // One frame after the punch began, well inside its 0.6 s clip, the kick still starts at once.
    EXPECT_EQ(played("Flyer", "Kick"), 1);
    press(r, "Kick");
    EXPECT_TRUE(kick.activeSelf());
    // The flag belongs to the class, not to r; neither the end of the punch nor the kick resets
    // it.
    EXPECT_TRUE(RobotContro::PuchON) << "never cleared";
}

// ---------------------------------------------------------------------------------------------
// Shark: climbs and descends between two heights

struct SharkCase {
    const char* name;
    float start;  // height
    bool climb, descend;
    float after;  // height after the frames, within a frame's step
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SharkLimitsTest : public AuxiliaryControlsTest, public ::testing::WithParamInterface<SharkCase> {};

TEST_P(SharkLimitsTest, TheHeldButtonsMoveTheBodyUntilALimitCancelsThem) {
    const SharkCase& c = GetParam();
    Object& body = flyer(c.start);
    auto& s = world().createObject("SharkControls").add<Shark>();
    s.Shaark = &body;
    s.moveSpeed = 6.0f;
    s.UpPosition = 20.0f;
    s.Downposition = 10.0f;
    run();
    if (c.climb) press(s, "OperPress");
    if (c.descend) press(s, "NichayPress");
    run(120);  // two seconds: 12 units at 6 a second, unless a limit stops it
    // The limit takes effect once the body has passed it, so the body may rest up to one step
    // beyond, 6 / 60 = 0.1. Without a limit the climb from 15 would reach 27. A body that starts
    // outside the limits is not pulled back: 25 stays 25.
    EXPECT_NEAR(body.position().y, c.after, 6.0f / 60.0f + 1e-3f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Heights, SharkLimitsTest,
                         ::testing::Values(SharkCase{"ClimbStopsJustAboveTheTop", 15.0f, true, false, 20.0f},
                                           SharkCase{"DescendStopsJustBelowTheBottom", 15.0f, false, true, 10.0f},
                                           SharkCase{"BothCancel", 15.0f, true, true, 15.0f},
                                           SharkCase{"APressAboveTheTopDoesNothing", 25.0f, true, false, 25.0f},
                                           SharkCase{"BelowTheBottomDescendingDoesNothing", 5.0f, false, true, 5.0f},
                                           SharkCase{"NothingHeldStays", 15.0f, false, false, 15.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuxiliaryControlsTest, SharksLimitDoesNotResumeTheClimbWhileTheButtonStaysHeld) {
    // One frame's step below the top, so ten frames are ample to cross it.
    Object& body = flyer(19.9f);
    auto& s = world().createObject("SharkControls").add<Shark>();
    s.Shaark = &body;
    s.moveSpeed = 6.0f;
    s.UpPosition = 20.0f;
    s.Downposition = 10.0f;
    run();
    press(s, "OperPress");
    run(10);
    const float top = body.position().y;
    EXPECT_GT(top, 20.0f);
    body.setPosition(Vec3(0.0f, 19.0f, 0.0f));  // back under the limit, the button still down
    run(10);
    // Crossing the limit ended the press itself. Had it only blocked movement above 20, the held
    // button would have lifted the body again from 19.
    EXPECT_FLOAT_EQ(body.position().y, 19.0f);
    // Starts the count afresh, so that only a clip started by the release would show.
    trace.clear();
    press(s, "OperRelesase");
    EXPECT_EQ(played("Flyer", "fly"), 0) << "fly plays already";
}

TEST_F(AuxiliaryControlsTest, SharkMovesByTheAxesInItsOwnObjectsAxes) {
    Object& body = flyer(15.0f);
    Object& controls = world().createObject("SharkControls");
    // The body keeps its own rotation, so movement along +X shows that the direction comes from
    // the object holding the controls and not from the body.
    controls.setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // its forward is the world's +X
    auto& s = controls.add<Shark>();
    s.Shaark = &body;
    s.moveSpeed = 6.0f;
    s.UpPosition = 20.0f;
    s.Downposition = 10.0f;
    world().input().setAxis("Vertical", 1.0f);
    run(60);
    EXPECT_NEAR(body.position().x, 6.0f, 0.05f);
    EXPECT_NEAR(body.position().z, 0.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// PantharScript: buttons and keys, no limits

struct PantharCase {
    const char* name;
    bool climb, descend, space, p;
    float rise;     // per second
    float forward;  // per second, straight through the transform
};

class PantharTest : public AuxiliaryControlsTest, public ::testing::WithParamInterface<PantharCase> {};

TEST_P(PantharTest, ButtonsAndKeysClimbAndDescendAtFifteenUnitsASecond) {
    const PantharCase& c = GetParam();
    Object& body = flyer(50.0f);
    Object& effect = world().createObject("Updraft");
    // Hidden at first, so finding it active after a press is the press's doing.
    effect.setActive(false);
    auto& s = world().createObject("FlyControls").add<PantharScript>();
    s.Robot = &body;
    s.flyuppartcile = &effect;
    run();
    if (c.climb) press(s, "OperPress");
    if (c.descend) press(s, "NichayPress");
    // Tested before the keys are set, so this covers the buttons alone.
    EXPECT_EQ(effect.activeSelf(), c.climb || c.descend);
    if (c.space) world().input().setKey("space", true);
    if (c.p) world().input().setKey("p", true);
    run(60);
    EXPECT_NEAR(body.position().y - 50.0f, c.rise, 0.05f);
    EXPECT_NEAR(body.position().z, c.forward, 0.05f);
    if (c.climb) press(s, "OperRelesase");
    if (c.descend) press(s, "NichayRelesase");
    // The cases with keys alone release nothing, so here the keys are still held and the effect
    // must be hidden all the same.
    EXPECT_FALSE(effect.activeSelf());
}

// The forward drift belongs to the climb button: it stays at 5 when descending cancels the rise,
// and climbing by the space key has none. Space replaces the descend button, giving 15 and not 0,
// whereas space and p together add up to 0.
INSTANTIATE_TEST_SUITE_P(Controls, PantharTest,
                         ::testing::Values(PantharCase{"Climb", true, false, false, false, 15.0f, 5.0f},
                                           PantharCase{"Descend", false, true, false, false, -15.0f, 0.0f},
                                           PantharCase{"BothCancel", true, true, false, false, 0.0f, 5.0f},
                                           PantharCase{"SpaceClimbs", false, false, true, false, 15.0f, 0.0f},
                                           PantharCase{"SpaceOverridesDescend", false, true, true, false, 15.0f, 0.0f},
                                           PantharCase{"SpaceAndPCancel", false, false, true, true, 0.0f, 0.0f},
                                           PantharCase{"PDescends", false, false, false, true, -15.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Brake light and grass sensor

TEST_F(AuxiliaryControlsTest, TheBrakeLightShowsWhileThePointerIsPressedAndGoesWhereverItIsReleased) {
    Object& canvas = world().createObject("Canvas");
    canvas.add<Canvas>();
    Object& button = world().createObject("Brake", &canvas);
    auto& rect = button.add<UiRect>();
    rect.anchor = Vec2(0.5f, 0.5f);
    rect.size = Vec2(100.0f, 100.0f);
    button.add<Image>();
    auto& brake = button.add<BrakeLiught>();
    Object& light = world().createObject("BrakeLight");
    light.setActive(false);
    brake.brakelight = &light;
    auto& events = button.add<PointerEvents>();
    // The handlers are found by component and operation name, so these strings must match the
    // registered ones exactly.
    events.onDown = {Call{&button, "BrakeLiught", "pointerPressed", {}}};
    events.onUp = {Call{&button, "BrakeLiught", "pointerReleased", {}}};
    run();
    world().input().setTouches({{4, TouchPhase::Began, {640.0f, 360.0f}}});
    run();
    EXPECT_TRUE(light.activeSelf());
    // The same touch id continues the press. The point (100, 100) is far outside the 100 by 100
    // button, yet the light stays on until the finger lifts, and the release still reaches the
    // button that took the press.
    world().input().setTouches({{4, TouchPhase::Moved, {100.0f, 100.0f}}});
    run();
    EXPECT_TRUE(light.activeSelf());
    world().input().setTouches({{4, TouchPhase::Ended, {100.0f, 100.0f}}});
    run();
    EXPECT_FALSE(light.activeSelf()) << "released off the button";
}

TEST_F(AuxiliaryControlsTest, TheGrassSensorHandsOverBetweenTwoLawnsAndIgnoresOtherTags) {
    Object& sensor = flyer(0.0f);
    Object& button = world().createObject("Land");
    button.setActive(false);
    sensor.add<Floordetect>().Normalmodebuytton = &button;
    // Each lawn is a trigger 4 units wide around its position: A covers x from -2 to 2, B from 1.5
    // to 5.5, and the pond from -8 to -4.
    auto lawn = [&](const char* name, float x, const char* tag) -> Object& {
        Object& o = world().createObject(name);
        o.setTag(tag);
        o.setPosition(Vec3(x, 1.0f, 0.0f));
        auto& box = o.add<BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(4.0f, 2.0f, 4.0f);
        return o;
    };
    lawn("LawnA", 0.0f, "Grass");
    lawn("LawnB", 3.5f, "Grass");
    lawn("Pond", -6.0f, "grass");  // another tag by case: no grass
    run(3);
    EXPECT_TRUE(button.activeSelf()) << "on lawn A";
    // Into the overlap of both lawns, then out of A onto B only.
    auto& mover = *sensor.get<CharacterMover>();
    mover.move(Vec3(2.6f, 0.0f, 0.0f));
    run(3);
    EXPECT_TRUE(button.activeSelf());
    mover.move(Vec3(1.5f, 0.0f, 0.0f));
    run(3);
    // The exit from A comes while B is still touched, so an exit alone must not hide the button;
    // the sensor now stands at 2.6 + 1.5 = 4.1.
    EXPECT_TRUE(button.activeSelf()) << "still on lawn B after leaving A";
    // From 4.1 this leads to -7, inside the pond, whose tag differs from "Grass" only by case.
    mover.move(Vec3(-11.1f, 0.0f, 0.0f));
    run(3);
    EXPECT_FALSE(button.activeSelf()) << "on the pond, off the grass";
}

}  // namespace
}  // namespace mc::test
