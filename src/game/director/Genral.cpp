#include "game/director/Genral.h"

#include <string>

#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace mc::game {

namespace {

void show(const Ref<Object>& o) { need(o).setActive(true); }
void hide(const Ref<Object>& o) { need(o).setActive(false); }

/// The mission-complete table: the kill counts that win each level, by build index.
struct CompleteRow {
    int buildIndex;
    int basicAI2;
    int enemyPuch;
};
constexpr CompleteRow kCompleteTable[] = {
    {2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 3}, {7, 2, 3}, {8, 2, 4}, {9, 2, 4}, {10, 2, 4}, {11, 2, 4},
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
        .method("Continueinstruciton", &Genral::Continueinstruciton);
    c.sequence("Complete", &Genral::Complete);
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
    world().audio().setPaused(false);
    Enemycounter = 0;
    need(RemainingEnemy).text = std::to_string(Enemycounter);
    show(Instructionpanel);
    clock().setTimeScale(0.0f);
    EnmyLife::Counter = 0;
    hide(Minimap);
    show(PAuseObj);
    for (const auto& laser : Laser) show(laser);
    for (const auto& missile : Missile) show(missile);
}

void Genral::onUpdate() {
    // The frame routine also runs while the clock is stopped.
    rewardedSkip();
    switchFormControls();
    need(RemainingEnemy).text = std::to_string(Enemycounter);
    checkMissionComplete();
}

void Genral::rewardedSkip() {
    if (!rewardfzool) return;
    const int level = levelNumber(world().scenes().activeName());
    Store& store = world().store();
    if (store.getInt(keys::Level) <= level) store.setInt(keys::Level, level + 1);
    world().scenes().load(std::to_string(level + 1));
    rewardfzool = false;
}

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

void Genral::checkMissionComplete() {
    const int index = world().scenes().loadedIndex();
    for (const auto& row : kCompleteTable) {
        if (BasicAI2::counter == row.basicAI2 && EnemyPuch::counter == row.enemyPuch && index == row.buildIndex)
            startSequence("Complete");
    }
}

void Genral::storeProgress() {
    const int level = levelNumber(world().scenes().activeName());
    Store& store = world().store();
    if (store.getInt(keys::Level) <= level) store.setInt(keys::Level, level + 1);
}

// ---------------------------------------------------------------------------------------------
// Timed sequences

Task Genral::Complete() {
    hide(PAuseObj);
    co_await Wait{3.0f};
    hide(CarCanvas);
    hide(RobotCanvas);
    hide(LionCanvas);
    BasicAI2::counter = 0;
    show(completepanel);
    hide(Minimap);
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
    show(Minimap);
    show(CarCanvas);
    show(RobotCanvas);
    show(LionCanvas);
}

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
    clock().setTimeScale(1.0f);
    showControlLayers();
    world().audio().setPaused(false);
    world().scenes().load(world().scenes().loadedIndex());
}

void Genral::Mainmenu() {
    showControlLayers();
    world().audio().setPaused(false);
    clock().setTimeScale(1.0f);
    world().scenes().load(scenes::MainMenu);
}

void Genral::Next() {
    world().scenes().load(world().scenes().loadedIndex() + 1);
    clock().setTimeScale(1.0f);
    world().audio().setPaused(false);
}

void Genral::RAte() {
    world().openAddress(Address::GameStorePage);
    hide(ratepanel);
}

void Genral::Later() { hide(ratepanel); }

void Genral::ShowwVideo() { world().adsShowRewardedVideo(4); }

void Genral::RewardUser() { rewardfzool = true; }

void Genral::ContinueOffcontinue() {
    // The lion's tip shows once, the first time a level's instructions are left.
    Store& store = world().store();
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
    world().store().setInt(keys::LionControllerTip, 1);
    hide(LionControlInstruction);
    clock().setTimeScale(1.0f);
    show(Minimap);
}

}  // namespace mc::game
