#pragma once
// The level director: one in every gameplay scene. It starts the level in a known state, keeps
// exactly one form's controls active, decides completion by the kill table, stores progress, and
// offers the pause, resume, restart, menu, next-level and rewarded-skip buttons.
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class Genral : public Behaviour {
public:
    static void describe(ClassBuilder<Genral>& c);

    // Fields set by the scene.
    Ref<Object> LionControler, CharacterControler, CarControler;
    Ref<Object> LionAnimation, CharacterAnimation;
    Ref<Object> LionControlInstruction, CArControlinstruction, RobotControlInstruction;
    Ref<Object> completepanel, pausepanel;
    Ref<Object> CarCanvas, RobotCanvas, LionCanvas;
    Ref<Object> Instructionpanel, ratepanel, Minimap;
    Ref<Object> NormalControls, ShootingControls, swipeinstructions;
    Ref<ClipPlayer> CharacterAnima;
    std::vector<Ref<Object>> Carcameras, RoboticVehicles, RobotCamera, E36Camr;
    Ref<Text> RemainingEnemy;
    int Carcamcounter = 0, Robotcamcounter = 0, e36counter = 0;
    std::vector<Ref<Object>> foursound;
    Ref<Object> Toggle, Transformation;
    Ref<Object> RobotJoystick, LionJoystick, Lionflyjoystick, RobotJoystickShooting, RobotShottrGameobject;
    Ref<Object> UniCornFlyMODE, UnicornFlyOffMODE;
    Ref<Object> RoringParticle, StuntParticle, Jumpparticle;
    bool Roaring = false, CharcterStuntbool = false, Jumpbool = false, jumpbuttonoff = false, kickbuttonoff = false,
         kickbool = false, Roaring2 = false;
    Ref<Object> PowerCube, PowerCube2, Gun, Gun2, RobottHorse, Flyingparticles;
    bool rewardfzool = false;
    std::vector<Ref<Object>> Laser, Missile;
    Ref<Object> PAuseObj;

    /// Enemies killed in this level; shown on the heads-up display.
    static inline int Enemycounter = 0;
    /// The robot's shooting mode is on.
    static inline bool shoterbool = false;

    // Engine moments
    void onCreate() override;  // scene preparation
    void onStart() override;   // level start
    void onUpdate() override;  // frame routine

    // Buttons
    void Pausee();
    void Resum();
    void Restart();
    void Mainmenu();
    void Next();
    void RAte();
    void Later();
    void ShowwVideo();
    void RewardUser();
    void ContinueOffcontinue();
    void Continueinstruciton();
    void ContinueinstrucitonRobot();
    void ContinueinstrucitonCar();
    void TransformToLion();
    void TransformToCharacter();
    void TransformToCar();
    void LionRoar();
    void LionRoar2();
    void RobotStunt();
    void RobotJump();
    void RobotKick();
    void Grabing();
    void FlyingHorse();
    void FlyingHorseoOFF();
    void ShootingON();
    void ShootingOFF();
    void SwipeContinue();
    void SwichCam();
    void SwichCam2();
    void SwichCam3();
    void Minnimapoff();
    void ToggleSound();

    // Timed sequences
    Task Complete();
    Task ToCLion();
    Task ToCharacter();
    Task ToCAR();
    Task roaringOFF();
    Task roaringOFF2();
    Task stuntoff();
    Task Jumpoff();
    Task kickoff();
    Task grabingts();
    Task minioff();

private:
    void beginTransformation(int targetForm);
    void showTipOnce(std::string_view key, const Ref<Object>& tip);
    void specialMoveEffects();
    void roarEffect(std::string_view clip);
    void endRoar(bool& flag);
    void silenceFourSounds();
    void cycleCamera(std::vector<Ref<Object>>& cameras, int& counter);
    static void setJoyR(bool on);
    void rewardedSkip();
    void switchFormControls();
    void checkMissionComplete();
    bool onListedLevel() const;  // a scene of the scene list (not a proving ground loaded by name)
    void storeProgress();
    void showControlLayers();
};

}  // namespace mc::game
