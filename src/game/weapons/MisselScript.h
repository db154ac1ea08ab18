#pragma once
// A missile: flies straight ahead until it touches something. On an object tagged "enemy" it only
// stops and loses its trail; on anything else it also shows its explosion, vanishes, and 3.3 s
// later switches the explosion and itself off.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class MisselScript : public Behaviour {
public:
    static void describe(ClassBuilder<MisselScript>& c);

    /// Flight speed, world units per second.
    float speed = 1.0f;
    /// The explosion effect, shown after an impact.
    Ref<Object> explosion;
    /// The exhaust trail, hidden at the first contact.
    Ref<Object> missleparticle;

    void onUpdate() override;
    void onCollisionBegin(const Collision& collision) override;

    /// Hides the missile, then switches the explosion and the missile off.
    Task disable();

private:
    bool stop = false;  // set at the first contact; the missile no longer moves
};

}  // namespace mc::game
