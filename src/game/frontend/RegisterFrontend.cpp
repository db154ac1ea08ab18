// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/frontend/CameraClass.h"
#include "game/frontend/CameraFollow.h"
#include "game/frontend/CameraRig.h"
#include "game/frontend/Folz.h"
#include "game/frontend/GlowButton.h"
#include "game/frontend/LevelLoader.h"
#include "game/frontend/Lohh.h"
#include "game/frontend/LookAtt.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/MinimapView.h"
#include "game/frontend/OFFSCreen.h"
#include "game/frontend/Rotation.h"
#include "game/frontend/ScreenShotScript.h"
#include "game/frontend/SoundSwitch.h"
#include "platform/core/Reflection.h"

namespace mc::game {

void registerFrontend() {
    auto& r = TypeRegistry::global();
    r.add<MainmenuScript>("MainmenuScript");
    r.add<LevelLoader>("LevelLoader");
    r.add<CameraClass>("CameraClass");
    r.add<CameraFollow>("CameraFollow");
    r.add<Lohh>("Lohh");
    r.add<Folz>("Folz");
    r.add<LookAtt>("LookAtt");
    r.add<OFFSCreen>("OFFSCreen");
    r.add<GlowButton>("GlowButton");
    r.add<Rotation>("Rotation");
    r.add<ScreenShotScript>("ScreenShotScript");
    r.add<CameraRig>("CameraRig");
    r.add<MinimapView>("MinimapView");
    r.add<SoundSwitch>("SoundSwitch");
}

}  // namespace mc::game
