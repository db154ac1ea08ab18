#pragma once
// Asks for a screenshot at four times the screen resolution each time the key "f" goes down:
// "image0.png", "image1.png", ... counted from 0 in every run.
#include "platform/core/Behaviour.h"

namespace mc::game {

class ScreenShotScript : public Behaviour {
public:
    static void describe(ClassBuilder<ScreenShotScript>&) {}

    void onUpdate() override;

private:
    int A = 0;  // the number of the next picture
};

}  // namespace mc::game
