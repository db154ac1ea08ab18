#pragma once
// The main menu's loading panel: loads the chosen level over several frames and shows how far it
// has got on a bar.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class LoadingBarScript : public Behaviour {
public:
    static void describe(ClassBuilder<LoadingBarScript>& c);

    /// Set once the load has been started; a panel never starts a second one.
    bool loadScene = false;
    /// The bar, 0..1.
    Ref<Slider> sliderBar;

    void onStart() override;
    void onUpdate() override;

    /// The bar for a load progress of `progress`: a progress of 0.9 or more shows a full bar.
    static float barValue(float progress);

private:
    Task load(int buildIndex);
};

}  // namespace mc::game
