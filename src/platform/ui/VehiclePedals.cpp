/*
 * Adds the state of the on-screen pedals to the input axes and hands the sum to the vehicle on
 * every update. The button methods only set flags, which last until the matching up method or a
 * disable.
 */
#include "platform/ui/VehiclePedals.h"

#include <algorithm>

#include "platform/core/Stage.h"
#include "platform/input/Input.h"
#include "platform/physics/VehicleController.h"

namespace mc {

void VehiclePedals::describe(ClassBuilder<VehiclePedals>& c) {
    c.field("vehicle", &VehiclePedals::vehicle);
    c.method("accelerateDown", &VehiclePedals::accelerateDown)
        .method("accelerateUp", &VehiclePedals::accelerateUp)
        .method("brakeDown", &VehiclePedals::brakeDown)
        .method("brakeUp", &VehiclePedals::brakeUp)
        .method("leftDown", &VehiclePedals::leftDown)
        .method("leftUp", &VehiclePedals::leftUp)
        .method("rightDown", &VehiclePedals::rightDown)
        .method("rightUp", &VehiclePedals::rightUp);
}

void VehiclePedals::onUpdate() {
    const Input& in = input();
    // Accelerate and brake held together cancel out. A full axis plus its pedal makes 2, which the
    // clamp below brings back to 1.
    const float throttle = in.axis("Vertical") + (accelerate_ ? 1.0f : 0.0f) - (brake_ ? 1.0f : 0.0f);
    const float steer = in.axis("Horizontal") + (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    need(vehicle).setDriveInput(std::clamp(throttle, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f));
}

void VehiclePedals::onDisable() {
    // A flag left set would drive the car again once this is enabled, without any finger down.
    accelerate_ = brake_ = left_ = right_ = false;
    if (VehicleController* v = vehicle.get()) v->setDriveInput(0.0f, 0.0f);
}

}  // namespace mc
