/*
 * Runs a level from its instruction panel to its completion panel: it swaps the lion, robot and
 * car, plays their special moves, pauses, and decides when the mission is won. Many buttons raise
 * a flag or start a named sequence; onUpdate acts on the flags every frame, and the sequences
 * lower them after their waits. The joysticks' clip lock and the clock scale are changed by one
 * step and must be restored by a later one. A transformation has two halves: beginTransformation
 * places the new body, then the sequence it starts switches the form number that the control sets
 * follow.
 */
#include "game/director/Genral.h"

#include <string>

#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/control/joystick.h"
#include "game/control/joystickmouse.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/Rotation.h"
#include "game/weapons/GrableScript.h"
#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/world/World.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace mc::game {

namespace {

// The overloads for references resolve them through need before switching the object, so the rest
// of the code can pass scene fields and objects alike.
void show(Object& o) { o.setActive(true); }
void hide(Object& o) { o.setActive(false); }
void show(const Ref<Object>& o) { show(need(o)); }
void hide(const Ref<Object>& o) { hide(need(o)); }

/// Where the transformation effect stands, from the body that is left (world units).
constexpr Vec3 kEffectOffset{0.0f, 0.3f, -1.3f};
/// How much higher than the body that is left the car appears.
constexpr Vec3 kCarLift{0.0f, 0.3f, 0.0f};

/// The mission-complete table: the kill counts that win each level, by build index.
struct CompleteRow {
    // Compared with the loaded index of the scene manager; the two counts beside it are compared
    // with the static counters of BasicAI2 and EnemyPuch.
    int buildIndex;
    int basicAI2;
    int enemyPuch;
};
// The row {6, 2, 3} wins build index 6 at two BasicAI2 kills and three EnemyPuch kills. Every row
// asks for at least one BasicAI2 kill, which is why zeroing that counter is enough to end a match.
constexpr CompleteRow kCompleteTable[] = {
    {2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 3}, {7, 2, 3}, {8, 2, 4}, {9, 2, 4}, {10, 2, 4}, {11, 2, 4},
    // A proving ground off the scene list is won by one kill of each kind.
    {SceneManager::kUnlisted, 1, 1},
};

}  // namespace

void Genral::describe(ClassBuilder<Genral>& c) {
    c.field("LionControler", &Genral::LionControler)
        .field("CharacterControler", &Genral::CharacterControler)
        .field("CarControler", &Genral::CarControler)
        .field("LionAnimation", &Genral::LionAnimation)
        .field("CharacterAnimation", &Genral::CharacterAnimation)
        .field("LionControlInstruction", &Genral::LionControlInstruction)
        .field("CArControlinstruction", &Genral::CArControlinstruction)
        .field("RobotControlInstruction", &Genral::RobotControlInstruction)
        .field("completepanel", &Genral::completepanel)
        .field("pausepanel", &Genral::pausepanel)
        .field("CarCanvas", &Genral::CarCanvas)
        .field("RobotCanvas", &Genral::RobotCanvas)
        .field("LionCanvas", &Genral::LionCanvas)
        .field("Instructionpanel", &Genral::Instructionpanel)
        .field("ratepanel", &Genral::ratepanel)
        .field("Minimap", &Genral::Minimap)
        .field("NormalControls", &Genral::NormalControls)
        .field("ShootingControls", &Genral::ShootingControls)
        .field("swipeinstructions", &Genral::swipeinstructions)
        .field("CharacterAnima", &Genral::CharacterAnima)
        .field("Carcameras", &Genral::Carcameras)
        .field("RoboticVehicles", &Genral::RoboticVehicles)
        .field("RobotCamera", &Genral::RobotCamera)
        .field("E36Camr", &Genral::E36Camr)
        .field("RemainingEnemy", &Genral::RemainingEnemy)
        .field("Carcamcounter", &Genral::Carcamcounter)
        .field("Robotcamcounter", &Genral::Robotcamcounter)
        .field("e36counter", &Genral::e36counter)
        .field("foursound", &Genral::foursound)
        .field("Toggle", &Genral::Toggle)
        .field("Transformation", &Genral::Transformation)
        .field("RobotJoystick", &Genral::RobotJoystick)
        .field("LionJoystick", &Genral::LionJoystick)
        .field("Lionflyjoystick", &Genral::Lionflyjoystick)
        .field("RobotJoystickShooting", &Genral::RobotJoystickShooting)
        .field("RobotShottrGameobject", &Genral::RobotShottrGameobject)
        .field("UniCornFlyMODE", &Genral::UniCornFlyMODE)
        .field("UnicornFlyOffMODE", &Genral::UnicornFlyOffMODE)
        .field("RoringParticle", &Genral::RoringParticle)
        .field("StuntParticle", &Genral::StuntParticle)
        .field("Jumpparticle", &Genral::Jumpparticle)
        .field("Roaring", &Genral::Roaring)
        .field("CharcterStuntbool", &Genral::CharcterStuntbool)
        .field("Jumpbool", &Genral::Jumpbool)
        .field("jumpbuttonoff", &Genral::jumpbuttonoff)
        .field("kickbuttonoff", &Genral::kickbuttonoff)
        .field("kickbool", &Genral::kickbool)
        .field("Roaring2", &Genral::Roaring2)
        .field("PowerCube", &Genral::PowerCube)
        .field("PowerCube2", &Genral::PowerCube2)
        .field("Gun", &Genral::Gun)
        .field("Gun2", &Genral::Gun2)
        .field("RobottHorse", &Genral::RobottHorse)
        .field("Flyingparticles", &Genral::Flyingparticles)
        .field("rewardfzool", &Genral::rewardfzool)
        .field("Laser", &Genral::Laser)
        .field("Missile", &Genral::Missile)
        .field("PAuseObj", &Genral::PAuseObj);
    c.method("Pausee", &Genral::Pausee)
        .method("Resum", &Genral::Resum)
        .method("Restart", &Genral::Restart)
        .method("Mainmenu", &Genral::Mainmenu)
        .method("Next", &Genral::Next)
        .method("RAte", &Genral::RAte)
        .method("Later", &Genral::Later)
        .method("ShowwVideo", &Genral::ShowwVideo)
        .method("RewardUser", &Genral::RewardUser)
        .method("ContinueOffcontinue", &Genral::ContinueOffcontinue)
        .method("Continueinstruciton", &Genral::Continueinstruciton)
        .method("ContinueinstrucitonRobot", &Genral::ContinueinstrucitonRobot)
        .method("ContinueinstrucitonCar", &Genral::ContinueinstrucitonCar)
        .method("TransformToLion", &Genral::TransformToLion)
        .method("TransformToCharacter", &Genral::TransformToCharacter)
        .method("TransformToCar", &Genral::TransformToCar)
        .method("LionRoar", &Genral::LionRoar)
        .method("LionRoar2", &Genral::LionRoar2)
        .method("RobotStunt", &Genral::RobotStunt)
        .method("RobotJump", &Genral::RobotJump)
        .method("RobotKick", &Genral::RobotKick)
        .method("Grabing", &Genral::Grabing)
        .method("FlyingHorse", &Genral::FlyingHorse)
        .method("FlyingHorseoOFF", &Genral::FlyingHorseoOFF)
        .method("ShootingON", &Genral::ShootingON)
        .method("ShootingOFF", &Genral::ShootingOFF)
        .method("SwipeContinue", &Genral::SwipeContinue)
        .method("SwichCam", &Genral::SwichCam)
        .method("SwichCam2", &Genral::SwichCam2)
        .method("SwichCam3", &Genral::SwichCam3)
        .method("Minnimapoff", &Genral::Minnimapoff)
        .method("ToggleSound", &Genral::ToggleSound);
    // startSequence and stopSequences find a sequence by these strings, so a renamed entry must be
    // renamed in those calls too.
    c.sequence("Complete", &Genral::Complete)
        .sequence("ToCLion", &Genral::ToCLion)
        .sequence("ToCharacter", &Genral::ToCharacter)
        .sequence("ToCAR", &Genral::ToCAR)
        .sequence("roaringOFF", &Genral::roaringOFF)
        .sequence("roaringOFF2", &Genral::roaringOFF2)
        .sequence("stuntoff", &Genral::stuntoff)
        .sequence("Jumpoff", &Genral::Jumpoff)
        .sequence("kickoff", &Genral::kickoff)
        .sequence("grabingts", &Genral::grabingts)
        .sequence("minioff", &Genral::minioff);
}

// ---------------------------------------------------------------------------------------------
// Engine moments

void Genral::onCreate() {
    // Scene preparation: every level starts on the ground, in the lion form. Because this runs when
    // the object is created, every behaviour that reads the form number at its start reads 0.
    hide(UniCornFlyMODE);
    show(UnicornFlyOffMODE);
    show(LionJoystick);
    hide(Lionflyjoystick);
    show(Gun2);
    // Agrees with the control sets shown below it; otherwise switchFormControls would swap them on
    // the first frame.
    MainmenuScript::MorvikINT = forms::Lion;
    show(LionControler);
    hide(CharacterControler);
    hide(CarControler);
}

void Genral::onStart() {
    // Level start: counters at zero, the instruction panel up and the clock stopped until the
    // player continues.
    BasicAI2::counter = 0;
    world().setKeepScreenOn(true);
    // Complete and Pausee pause the audio, and rewardedSkip loads a level without resuming it, so
    // the level start does.
    world().audio().setPaused(false);
    Enemycounter = 0;
    need(RemainingEnemy).text = std::to_string(Enemycounter);
    show(Instructionpanel);
    // The scale stays at zero until ContinueOffcontinue or, when the lion's tip is shown first,
    // Continueinstruciton sets it to 1.
    clock().setTimeScale(0.0f);
    EnmyLife::Counter = 0;
    hide(Minimap);
    show(PAuseObj);
    for (const auto& laser : Laser) show(laser);
    for (const auto& missile : Missile) show(missile);
    // A move cut short by leaving the last scene never reached its closing sequence: its clip lock
    // would keep the joysticks' walk clips and sounds off here until another move ends.
    setJoyR(false);
}

// Works by polling: RewardUser only raises a flag and the transformation sequences only change a
// number, and this routine turns them into a scene load or a change of controls.
void Genral::onUpdate() {
    // The frame routine also runs while the clock is stopped.
    rewardedSkip();
    switchFormControls();
    need(RemainingEnemy).text = std::to_string(Enemycounter);
    checkMissionComplete();
    specialMoveEffects();
}

void Genral::rewardedSkip() {
    if (!rewardfzool) return;
    if (!onListedLevel()) {
        // A proving ground off the scene list has no next level and no progress to store.
        rewardfzool = false;
        world().scenes().load(scenes::MainMenu);
        return;
    }
    const int level = levelNumber(world().scenes().activeName());
    Store& store = world().store();
    // A skipped level counts as finished, by the same rule as in storeProgress: the stored level
    // can rise here but not fall.
    if (store.getInt(keys::Level) <= level) store.setInt(keys::Level, level + 1);
    // Past the last level there is no level to play: the player goes back to the main menu.
    if (level + 1 > scenes::LastLevel) {
        world().scenes().load(scenes::MainMenu);
    } else {
        // Levels load by name here, the number plus one written as text, while Next goes by build
        // index.
        world().scenes().load(std::to_string(level + 1));
    }
    // Lowered so that one reward skips one level.
    rewardfzool = false;
}

// Applied every frame, so the form number alone decides which control set is visible. A set shown
// or hidden elsewhere is put back by the next frame; to change the form, change the number.
void Genral::switchFormControls() {
    switch (MainmenuScript::MorvikINT) {
        case forms::Lion:
            show(LionControler);
            hide(CharacterControler);
            hide(CarControler);
            break;
        case forms::Robot:
            show(CharacterControler);
            hide(LionControler);
            hide(CarControler);
            break;
        case forms::Car:
            hide(CharacterControler);
            hide(LionControler);
            show(CarControler);
            break;
        default: break;  // any other form number leaves the control sets as they are
    }
}

// Both counts and the build index must equal a row exactly. The row goes on matching during the
// three-second wait of Complete, so each of those frames starts another run of the sequence, until
// the first run to finish its wait zeroes BasicAI2::counter.
void Genral::checkMissionComplete() {
    const int index = world().scenes().loadedIndex();
    for (const auto& row : kCompleteTable) {
        if (BasicAI2::counter == row.basicAI2 && EnemyPuch::counter == row.enemyPuch && index == row.buildIndex)
            startSequence("Complete");
    }
}

// Guards everything that reads a level number from the scene name, since only scenes on the list
// are named by number.
bool Genral::onListedLevel() const { return world().scenes().loadedIndex() != SceneManager::kUnlisted; }

void Genral::storeProgress() {
    // A proving ground's name is no level number ("arena" would read as 49 and unlock every level).
    if (!onListedLevel()) return;
    const int level = levelNumber(world().scenes().activeName());
    Store& store = world().store();
    // With 5 stored, finishing level 5 stores 6, while replaying level 2 writes nothing, so later
    // levels stay unlocked.
    if (store.getInt(keys::Level) <= level) store.setInt(keys::Level, level + 1);
}

// ---------------------------------------------------------------------------------------------
// Timed sequences

Task Genral::Complete() {
    // Hidden before the wait, so it is already gone during the three seconds between the last kill
    // and the panel.
    hide(PAuseObj);
    co_await Wait{3.0f};
    hide(CarCanvas);
    hide(RobotCanvas);
    hide(LionCanvas);
    // Ends the match in checkMissionComplete, so no new run starts behind the panel while onUpdate
    // keeps polling.
    BasicAI2::counter = 0;
    show(completepanel);
    hide(Minimap);
    // Next, Restart and Mainmenu each set the clock and the audio running again when the player
    // leaves the panel.
    clock().setTimeScale(0.0f);
    world().audio().setPaused(true);
    EnmyLife::Counter = 0;
    storeProgress();
    // Only the first completion sequence gets here: it stops the others started while the row matched.
    stopSequences("Complete");
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Genral::showControlLayers() {
    // Brings back what Pausee hides. All three canvases come on whatever the form; the choice
    // between the forms' control sets is left to switchFormControls.
    show(Minimap);
    show(CarCanvas);
    show(RobotCanvas);
    show(LionCanvas);
}

// Resum undoes each of these steps. Stopping the clock does not stop onUpdate, so a reward raised
// while paused is still acted on.
void Genral::Pausee() {
    hide(Minimap);
    hide(CarCanvas);
    hide(RobotCanvas);
    hide(LionCanvas);
    world().audio().setPaused(true);
    clock().setTimeScale(0.0f);
    show(pausepanel);
}

void Genral::Resum() {
    showControlLayers();
    world().audio().setPaused(false);
    clock().setTimeScale(1.0f);
    hide(pausepanel);
}

void Genral::Restart() {
    // The scale is set back before the load because the pause and completion panels, from which a
    // restart may come, leave it at zero.
    clock().setTimeScale(1.0f);
    showControlLayers();
    world().audio().setPaused(false);
    SceneManager& scenes = world().scenes();
    // A scene off the list has no build index to reload by: it reloads by its name.
    if (scenes.loadedIndex() == SceneManager::kUnlisted) {
        scenes.load(scenes.activeName());
    } else {
        scenes.load(scenes.loadedIndex());
    }
}

void Genral::Mainmenu() {
    showControlLayers();
    world().audio().setPaused(false);
    clock().setTimeScale(1.0f);
    world().scenes().load(scenes::MainMenu);
}

void Genral::Next() {
    // After the last level the next build index holds no level: the main menu follows instead.
    // A proving ground off the list has no next level either.
    const int loaded = world().scenes().loadedIndex();
    const int next = loaded + 1;
    // The unlisted case is tested on the index before the addition, since after adding one it
    // would no longer equal kUnlisted.
    world().scenes().load(next > scenes::LastLevel || loaded == SceneManager::kUnlisted ? scenes::MainMenu : next);
    clock().setTimeScale(1.0f);
    world().audio().setPaused(false);
}

void Genral::RAte() {
    world().openAddress(Address::GameStorePage);
    hide(ratepanel);
}

void Genral::Later() { hide(ratepanel); }

// Only asks for the video. The level skip depends on RewardUser being called, not on this request.
void Genral::ShowwVideo() { world().adsShowRewardedVideo(4); }

// The next onUpdate finds the flag and does the skip in rewardedSkip.
void Genral::RewardUser() { rewardfzool = true; }

void Genral::ContinueOffcontinue() {
    // The lion's tip shows once, the first time a level's instructions are left.
    Store& store = world().store();
    // While the tip is unseen it takes the place of the instruction panel and the clock stays
    // stopped. The store is not written here, so the second test cannot also pass in the same
    // call.
    if (store.getInt(keys::LionControllerTip) == 0) {
        show(LionControlInstruction);
        hide(Instructionpanel);
    }
    if (store.getInt(keys::LionControllerTip) == 1) {
        hide(Instructionpanel);
        clock().setTimeScale(1.0f);
        show(Minimap);
    }
}

void Genral::Continueinstruciton() {
    // From now on ContinueOffcontinue takes its other branch and starts the level at once.
    world().store().setInt(keys::LionControllerTip, 1);
    hide(LionControlInstruction);
    clock().setTimeScale(1.0f);
    show(Minimap);
}

// ---------------------------------------------------------------------------------------------
// Transformations

void Genral::TransformToLion() { beginTransformation(forms::Lion); }
void Genral::TransformToCharacter() { beginTransformation(forms::Robot); }
void Genral::TransformToCar() { beginTransformation(forms::Car); }

// First half of a transformation. The form number still names the old body here, so the old
// controls stay chosen until the started sequence changes it after its first wait.
void Genral::beginTransformation(int target) {
    // The form number doubles as the index into RoboticVehicles, so the order of that list must
    // follow the numbers in forms.
    Object& current = need(RoboticVehicles, MainmenuScript::MorvikINT);
    Object& body = need(RoboticVehicles, target);
    // The new form appears where the old one stands; the car a little higher, clear of the ground.
    body.setPosition(current.position() + (target == forms::Car ? kCarLift : Vec3(0.0f)));
    // When the lion or robot is the target, the car's rigid body is made kinematic so that physics
    // forces do not move it during the change; ToCLion and ToCharacter release it at their end.
    if (target != forms::Car) {
        part<Rotation>(current).setEnabled(true);
        part<RigidBody>(need(RoboticVehicles, forms::Car)).setKinematic(true);
    }
    // The offset is along world axes and does not turn with the body. For an old body at (10, 0,
    // 5) the effect stands at (10, 0.3, 3.7), and a car would appear at (10, 0.3, 5).
    need(Transformation).setPosition(current.position() + kEffectOffset);
    if (target == forms::Car) part<Rotation>(current).setEnabled(true);
    hide(Minimap);
    hide(CarCanvas);
    hide(RobotCanvas);
    hide(LionCanvas);
    hide(LionJoystick);
    hide(RobotJoystick);
    hide(RobotJoystickShooting);
    // Slow motion for the length of the effect. ToCLion ends it directly; the other two sequences
    // end it through showTipOnce.
    clock().setTimeScale(0.2f);
    show(Transformation);
    // Anything that is neither lion nor robot falls through to the car, which holds because the
    // three callers pass only the three forms.
    startSequence(target == forms::Lion ? "ToCLion" : target == forms::Robot ? "ToCharacter" : "ToCAR");
}

Task Genral::ToCLion() {
    hide(PAuseObj);
    co_await Wait{0.8f};
    show(PAuseObj);
    // Changed only after the wait, with the effect already showing; the next onUpdate then swaps
    // the control sets.
    MainmenuScript::MorvikINT = forms::Lion;
    show(LionJoystick);
    show(LionCanvas);
    hide(Transformation);
    // beginTransformation enables this part on a body that is being left, so it has to be switched
    // off when that body is played again.
    part<Rotation>(need(RoboticVehicles, forms::Lion)).setEnabled(false);
    co_await Wait{0.1f};
    show(Minimap);
    part<RigidBody>(need(RoboticVehicles, forms::Car)).setKinematic(false);
    clock().setTimeScale(1.0f);
    // Ends other runs of this sequence that are still waiting, as after a second press, so that
    // their steps do not follow later.
    stopSequences("ToCLion");
}

Task Genral::ToCharacter() {
    hide(PAuseObj);
    co_await Wait{0.8f};
    show(PAuseObj);
    MainmenuScript::MorvikINT = forms::Robot;
    show(RobotCanvas);
    show(RobotJoystick);
    // A return to the robot starts with the normal joystick, even if the shooting joystick was in
    // use when the robot was left.
    hide(RobotJoystickShooting);
    hide(Transformation);
    part<Rotation>(need(RoboticVehicles, forms::Robot)).setEnabled(false);
    co_await Wait{0.1f};
    show(Minimap);
    // Also sets the clock: it stops for a first-time tip and otherwise goes from slow motion to
    // normal speed.
    showTipOnce(keys::RobotControllerTip, RobotControlInstruction);
    part<RigidBody>(need(RoboticVehicles, forms::Car)).setKinematic(false);
    stopSequences("ToCharacter");
}

Task Genral::ToCAR() {
    hide(PAuseObj);
    co_await Wait{0.8f};
    show(PAuseObj);
    MainmenuScript::MorvikINT = forms::Car;
    // The car gets its canvas only; the three joysticks hidden by beginTransformation belong to
    // the other forms and stay hidden.
    show(CarCanvas);
    hide(Transformation);
    part<Rotation>(need(RoboticVehicles, forms::Car)).setEnabled(false);
    co_await Wait{0.1f};
    show(Minimap);
    showTipOnce(keys::CarControllerTip, CArControlinstruction);
    stopSequences("ToCAR");
}

// Both branches set the clock scale, so a caller in slow motion needs no step of its own. The key
// is not written here but by the tip's continue button, so a tip that was never confirmed shows
// again next time.
void Genral::showTipOnce(std::string_view key, const Ref<Object>& tip) {
    if (world().store().getInt(key) == 0) {
        show(tip);
        clock().setTimeScale(0.0f);
    } else {
        clock().setTimeScale(1.0f);
    }
}

void Genral::ContinueinstrucitonRobot() {
    // Stored so that the next change to the robot runs on without stopping at the tip.
    world().store().setInt(keys::RobotControllerTip, 1);
    hide(RobotControlInstruction);
    clock().setTimeScale(1.0f);
}

void Genral::ContinueinstrucitonCar() {
    world().store().setInt(keys::CarControllerTip, 1);
    hide(CArControlinstruction);
    clock().setTimeScale(1.0f);
}

// ---------------------------------------------------------------------------------------------
// Special moves

void Genral::setJoyR(bool on) {
    // Each joystick class keeps its own flag, and both must change together. While it is up, their
    // idle and walk clips return early, so they cannot replace the clip of a special move.
    joystick::joyR = on;
    joystickmouse::joyR = on;
}

// Repeats the effects of each raised flag every frame. If the end of one move lifts the clip lock
// while another is still running, the lock is therefore back on the next frame.
void Genral::specialMoveEffects() {
    if (Roaring) roarEffect(clips::Attack01);
    if (Roaring2) roarEffect(clips::Attack02);
    if (CharcterStuntbool) {
        part<ClipPlayer>(CharacterAnimation).play(clips::stunt);
        show(StuntParticle);
        setJoyR(true);
    }
    if (Jumpbool) {
        Object& robot = need(RoboticVehicles, forms::Robot);
        // At normal clock speed the robot rises 10 units per second. Jumpoff keeps the flag up for
        // 0.5 + 1.0 seconds, so the rise comes to about 15 units.
        robot.translate(kUp * (10.0f * clock().deltaTime()), Space::World);
        part<CharacterMover>(robot).setEnabled(false);
        setJoyR(true);
    }
    // Only the lock is repeated, since RobotKick has already played the clip once.
    if (kickbool) setJoyR(true);
}

void Genral::roarEffect(std::string_view clip) {
    part<ClipPlayer>(LionAnimation).play(clip);
    show(RoringParticle);
    setJoyR(true);
}

// The button switches the mover off and raises the flag; specialMoveEffects then plays the clip
// each frame until endRoar lowers the flag and restores the mover. Toggle is not brought back by
// the sequence but by ToggleSound.
void Genral::LionRoar() {
    part<CharacterMover>(need(RoboticVehicles, forms::Lion)).setEnabled(false);
    hide(Toggle);
    Roaring = true;
    startSequence("roaringOFF");
}

void Genral::LionRoar2() {
    part<CharacterMover>(need(RoboticVehicles, forms::Lion)).setEnabled(false);
    hide(Toggle);
    // A flag of its own selects the second attack clip and lets each roar end after its own time.
    Roaring2 = true;
    startSequence("roaringOFF2");
}

void Genral::RobotStunt() {
    part<CharacterMover>(need(RoboticVehicles, forms::Robot)).setEnabled(false);
    hide(Toggle);
    // The clip is not played here: specialMoveEffects starts it on the next frame because of this
    // flag.
    CharcterStuntbool = true;
    startSequence("stuntoff");
}

void Genral::RobotJump() {
    // Further presses are ignored until Jumpoff clears the flag, 0.5 + 1.0 + 0.5 + 0.5 = 2.5
    // seconds later. The mover is switched off in specialMoveEffects, not here.
    if (jumpbuttonoff) return;
    show(Jumpparticle);
    jumpbuttonoff = true;
    part<ClipPlayer>(CharacterAnimation).play(clips::jumpup);
    hide(Toggle);
    Jumpbool = true;
    startSequence("Jumpoff");
}

void Genral::RobotKick() {
    // Ignores presses for the two seconds of kickoff, so a kick cannot restart halfway.
    if (kickbuttonoff) return;
    part<CharacterMover>(need(RoboticVehicles, forms::Robot)).setEnabled(false);
    kickbuttonoff = true;
    part<ClipPlayer>(CharacterAnimation).play(clips::kick);
    hide(Toggle);
    kickbool = true;
    startSequence("kickoff");
}

// This move has no flag, so the lock is set once here and not renewed every frame; grabingts lifts
// it.
void Genral::Grabing() {
    show(StuntParticle);
    setJoyR(true);
    need(CharacterAnima).play(clips::grabthrow);
    startSequence("grabingts");
}

Task Genral::roaringOFF() {
    show(PowerCube2);
    // The length of the first roar; the second, in roaringOFF2, lasts 1.5 seconds and ends through
    // the same endRoar.
    co_await Wait{2.4f};
    endRoar(Roaring);
    stopSequences("roaringOFF");
}

Task Genral::roaringOFF2() {
    show(PowerCube2);
    co_await Wait{1.5f};
    endRoar(Roaring2);
    stopSequences("roaringOFF2");
}

// Takes the flag by reference so that one routine can end either roar.
void Genral::endRoar(bool& flag) {
    part<CharacterMover>(need(RoboticVehicles, forms::Lion)).setEnabled(true);
    // Played here because the lock kept the joysticks from choosing a clip during the roar.
    part<ClipPlayer>(LionAnimation).play(clips::idle);
    hide(PowerCube2);
    hide(RoringParticle);
    // Must fall together with the lock, or specialMoveEffects would play the attack clip and set
    // the lock again on the next frame.
    flag = false;
    setJoyR(false);
}

Task Genral::stuntoff() {
    co_await Wait{0.3f};
    show(StuntParticle);
    co_await Wait{0.7f};
    part<CharacterMover>(need(RoboticVehicles, forms::Robot)).setEnabled(true);
    part<ClipPlayer>(CharacterAnimation).play(clips::idle);
    hide(StuntParticle);
    // Cleared in the same step that hides the particle; with the flag still up the next frame
    // would show it again.
    CharcterStuntbool = false;
    setJoyR(false);
    stopSequences("stuntoff");
}

Task Genral::Jumpoff() {
    // The jump in seconds: the first particle ends at 0.5, the rise at 1.5, the landing clip and
    // the lock at 2.0, and the button works again at 2.5.
    co_await Wait{0.5f};
    hide(Jumpparticle);
    co_await Wait{1.0f};
    // With the flag still up, the next frame would lift the robot further and disable the mover
    // that is enabled just below.
    Jumpbool = false;
    part<ClipPlayer>(CharacterAnimation).play(clips::jumpdown);
    part<CharacterMover>(need(RoboticVehicles, forms::Robot)).setEnabled(true);
    show(Jumpparticle);
    co_await Wait{0.5f};
    part<ClipPlayer>(CharacterAnimation).play(clips::idle);
    setJoyR(false);
    co_await Wait{0.5f};
    jumpbuttonoff = false;
    hide(Jumpparticle);
    stopSequences("Jumpoff");
}

Task Genral::kickoff() {
    co_await Wait{1.0f};
    show(StuntParticle);
    // PowerCube is active only in the second half of the kick, from 1.0 to 2.0 seconds after the
    // press.
    show(PowerCube);
    co_await Wait{1.0f};
    hide(PowerCube);
    kickbool = false;
    part<ClipPlayer>(CharacterAnimation).play(clips::idle);
    part<CharacterMover>(need(RoboticVehicles, forms::Robot)).setEnabled(true);
    hide(StuntParticle);
    setJoyR(false);
    kickbuttonoff = false;
    stopSequences("kickoff");
}

Task Genral::grabingts() {
    co_await Wait{1.2f};
    hide(StuntParticle);
    // Raised 1.2 seconds into the throw clip, not at the button press, to tell GrableScript that
    // the grab has reached this point.
    GrableScript::GRABB = true;
    setJoyR(false);
    stopSequences("grabingts");
}

// ---------------------------------------------------------------------------------------------
// Flying and shooting modes

void Genral::silenceFourSounds() {
    // Covers entries 0 to 2 only, so foursound must hold at least three.
    for (int i = 0; i < 3; ++i) hide(need(foursound, i));
}

void Genral::FlyingHorse() {
    part<ClipPlayer>(LionAnimation).play(clips::run2);
    silenceFourSounds();
    // The motor is off for as long as the flying joystick is in charge; FlyingHorseoOFF enables it
    // again along with the ground joystick.
    part<CharacterMotor>(RobottHorse).setEnabled(false);
    hide(LionJoystick);
    show(Lionflyjoystick);
    show(UniCornFlyMODE);
    hide(UnicornFlyOffMODE);
}

void Genral::FlyingHorseoOFF() {
    part<ClipPlayer>(LionAnimation).play(clips::idle);
    hide(Flyingparticles);
    part<CharacterMotor>(RobottHorse).setEnabled(true);
    hide(UniCornFlyMODE);
    show(UnicornFlyOffMODE);
    show(LionJoystick);
    hide(Lionflyjoystick);
}

void Genral::ShootingON() {
    silenceFourSounds();
    // Zero means the swipe instructions were not confirmed yet. SwipeContinue stores 1, after
    // which they stay hidden.
    const int seen = world().store().getInt(keys::swipeControl);
    if (seen == 0) show(swipeinstructions);
    if (seen == 1) hide(swipeinstructions);
    shoterbool = true;
    hide(Minimap);
    // The minimap hidden just before comes back after 0.1 seconds, when the cameras and controls
    // have been changed.
    startSequence("minioff");
    show(RobotShottrGameobject);
    show(Gun);
    hide(Gun2);
    part<ClipPlayer>(CharacterAnimation).play(clips::shootidle);
    // Carcameras also holds the shooting view, at entry 4, outside the range 0 to 3 that
    // cycleCamera steps through. It is shown before the others are hidden, so there is no moment
    // between the two without a camera.
    show(need(Carcameras, 4));
    for (int i = 0; i < 3; ++i) hide(need(Carcameras, i));
    show(RobotJoystickShooting);
    hide(RobotJoystick);
    hide(NormalControls);
    show(ShootingControls);
}

void Genral::ShootingOFF() {
    shoterbool = false;
    startSequence("minioff");
    hide(Minimap);
    hide(RobotShottrGameobject);
    hide(Gun);
    show(Gun2);
    // Leaving the mode returns to entry 0 whichever camera was used before it, and entries 1 to 4
    // go off, the shooting view among them.
    show(need(Carcameras, 0));
    for (int i = 1; i <= 4; ++i) hide(need(Carcameras, i));
    part<ClipPlayer>(CharacterAnimation).play(clips::idle);
    hide(RobotJoystickShooting);
    show(RobotJoystick);
    show(NormalControls);
    hide(ShootingControls);
}

void Genral::SwipeContinue() {
    world().store().setInt(keys::swipeControl, 1);
    hide(swipeinstructions);
}

Task Genral::minioff() {
    co_await Wait{0.1f};
    show(Minimap);
    // Two mode changes in quick succession start two runs; the first to finish ends the other.
    stopSequences("minioff");
}

// ---------------------------------------------------------------------------------------------
// Camera cycles

void Genral::cycleCamera(std::vector<Ref<Object>>& cameras, int& counter) {
    hide(Minimap);
    // Steps 0, 1, 2, 3 and back to 0, so each list needs at least four entries. From 1 it shows 2
    // and hides 1; from 3 it wraps to 0 and hides 3.
    counter = counter + 1 > 3 ? 0 : counter + 1;
    show(need(cameras, counter));
    if (counter >= 1)
        hide(need(cameras, counter - 1));
    else
        hide(need(cameras, 3));
}

// Each list has its own counter, so every view set keeps its place while another is in use.
void Genral::SwichCam() { cycleCamera(Carcameras, Carcamcounter); }
void Genral::SwichCam2() { cycleCamera(RobotCamera, Robotcamcounter); }
void Genral::SwichCam3() { cycleCamera(E36Camr, e36counter); }

// Despite its name it shows the minimap, which cycleCamera hides and does not bring back itself.
void Genral::Minnimapoff() { show(Minimap); }

// Brings back the object that the roar, stunt, jump and kick buttons hide.
void Genral::ToggleSound() { show(Toggle); }

}  // namespace mc::game
