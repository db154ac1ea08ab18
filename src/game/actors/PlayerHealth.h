#pragma once
// The robot form's health. Enemy bullets lower its bar and flash sparks; at exactly 0 the game runs
// in slow motion and grey while the robot dies, then stops behind the failure panel.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class PlayerHealth : public Behaviour {
public:
    static void describe(ClassBuilder<PlayerHealth>& c);

    /// The robot's health bar; full at the start and again behind the failure panel.
    Ref<Image> PlayrHealth;
    /// Health taken per enemy bullet, in fill units.
    float playerhealth = 0.0f;
    /// The robot's model, whose clip player plays the death clip.
    Ref<Object> robot;
    /// The robot's buttons, the joystick, the minimap and the pause button, hidden at death.
    Ref<Object> Controls, Joystick, minimap, PAuseObj;
    /// Hit sparks, shown for 0.5 s after the first bullet of a burst.
    Ref<Object> sparkparticle;
    /// The failure panel.
    Ref<Object> Failpanel;
    /// Camera objects whose pictures turn grey at death.
    std::vector<Ref<Object>> cameras;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(Collider& other) override;

    /// Hides the sparks after 0.5 s.
    Task UUut();
    /// Stops the game behind the failure panel 0.7 s of (slowed) game clock after death.
    Task Over();
};

}  // namespace mc::game
