// Registers this folder's behaviours with the scene loader.
#include "game/Game.h"
#include "game/frontend/BackKey.h"
#include "game/frontend/CameraClass.h"
#include "game/frontend/CameraFollow.h"
#include "game/frontend/CameraRig.h"
#include "game/frontend/ConsentScript.h"
#include "game/frontend/Folz.h"
#include "game/frontend/GlowButton.h"
#include "game/frontend/LevelLoader.h"
#include "game/frontend/LoadingBarScript.h"
#include "game/frontend/Lohh.h"
#include "game/frontend/LookAtt.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Mainh.h"
#include "game/frontend/MainmenuScript.h"
#include "game/frontend/MinimapView.h"
#include "game/frontend/Movie.h"
#include "game/frontend/OFFSCreen.h"
#include "game/frontend/Rotation.h"
#include "game/frontend/ScreenShotScript.h"
#include "game/frontend/SoundSwitch.h"
#include "game/frontend/StartScript.h"
#include "game/frontend/Trailer.h"
#include "game/frontend/unlock.h"
#include "game/frontend/unlocksystem.h"
#include "platform/core/Reflection.h"

namespace mc::game {

// Ties each behaviour class to the string it is registered under. The string is given apart from
// the type, so renaming a class does not change it, and a changed string changes the name the type
// is found by. A new behaviour needs its own line here and its header included above.
void registerFrontend() {
    // Held by reference, so the entries go into the shared registry and not into a copy.
    auto& r = TypeRegistry::global();
    r.add<MainmenuScript>("MainmenuScript");
    r.add<LevelLoader>("LevelLoader");
    r.add<Trailer>("Trailer");
    r.add<LoadingBarScript>("LoadingBarScript");
    r.add<Movie>("Movie");
    r.add<StartScript>("StartScript");
    r.add<ConsentScript>("ConsentScript");
    // This and unlock are separate types with lower-case names; the strings repeat the spelling of
    // the classes exactly.
    r.add<unlocksystem>("unlocksystem");
    r.add<unlock>("unlock");
    // A different menu from MainmenuScript, with other fields and methods, so the two names are
    // not interchangeable.
    r.add<MainMenu>("MainMenu");
    r.add<Mainh>("Mainh");
    r.add<BackKey>("BackKey");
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
