#pragma once
// A camera that circles a target: placed beside it once, then every frame it looks at the target
// and slides along its own right axis.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc::game {

class CameraClass : public Behaviour {
public:
    static void describe(ClassBuilder<CameraClass>& c);

    /// Only entry 0 is used: the object circled.
    std::vector<Ref<Object>> target;

    void onStart() override;
    void onUpdate() override;

private:
    Vec3 temp{7.0f, 2.0f, 0.0f};  // starting offset from the target, world units
    float speed = 10.0f;          // sideways speed, world units per second
};

}  // namespace mc::game
