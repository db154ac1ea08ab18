#pragma once
// The car form's health. Enemy bullets lower its bar; at exactly 0 the car freezes as a wreck in a
// grey picture for 4 s, then the game stops behind the failure panel.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class PlayerHealth1 : public Behaviour {
public:
    static void describe(ClassBuilder<PlayerHealth1>& c);

    /// The car's health bar (the scene gives the start); full again behind the failure panel.
    Ref<Image> PlayrHealth;
    /// Health taken per enemy bullet, in fill units.
    float playerhealth = 0.0f;
    /// The player's car, with a rigid body frozen during the death scene.
    Ref<Object> CAr;
    /// The wreck effect, hidden at the start and shown at death.
    Ref<Object> cardestroy;
    /// The car's controls, the minimap and the pause button, hidden at death.
    Ref<Object> Rcccanvas, minimap, PAuseObj;
    /// The failure panel.
    Ref<Object> Failpanel;
    /// Camera objects whose pictures turn grey at death.
    std::vector<Ref<Object>> cameras;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(Collider& other) override;

    /// Stops the game behind the failure panel 4 s after death.
    Task Over();
};

}  // namespace mc::game
