#pragma once
// A camera that keeps the offset to the player it had at the start, after every frame update, and
// never turns.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc::game {

class CameraFollow : public Behaviour {
public:
    static void describe(ClassBuilder<CameraFollow>& c);

    /// The object followed.
    Ref<Object> player;

    void onStart() override;
    void onLateUpdate() override;

private:
    Vec3 offset{0.0f};  // own position minus the player's at the start, world units
};

}  // namespace mc::game
