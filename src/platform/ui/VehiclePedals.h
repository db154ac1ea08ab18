#pragma once
// The driver's seat: on-screen pedals and steering buttons, the keys and a gamepad (through the
// "Horizontal" and "Vertical" axes) drive a car.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {

class VehicleController;

/// Every frame asks `vehicle` for throttle = "Vertical" + accelerate − brake and steer =
/// "Horizontal" + right − left, each clamped to -1..1. The buttons' pointer-down and pointer-up
/// events call the pairs of methods below; a pedal held by a finger stays down until its up event.
/// Disabled (the car's control set hidden), it lets go of everything.
class VehiclePedals : public Behaviour {
public:
    static void describe(ClassBuilder<VehiclePedals>& c);

    Ref<VehicleController> vehicle;  ///< the car driven

    /// The accelerate button went down / came up.
    void accelerateDown() { accelerate_ = true; }
    void accelerateUp() { accelerate_ = false; }
    /// The brake-and-reverse button went down / came up.
    void brakeDown() { brake_ = true; }
    void brakeUp() { brake_ = false; }
    /// The steer-left button went down / came up.
    void leftDown() { left_ = true; }
    void leftUp() { left_ = false; }
    /// The steer-right button went down / came up.
    void rightDown() { right_ = true; }
    void rightUp() { right_ = false; }

    void onUpdate() override;

protected:
    void onDisable() override;

private:
    bool accelerate_ = false;
    bool brake_ = false;
    bool left_ = false;
    bool right_ = false;
};

}  // namespace mc
