/*
 * Turns two held flags, two keys and two axes into one displacement a frame for the body's
 * character mover. The button handlers set only the flags and the effect, and the next onUpdate
 * does the moving. Space and P therefore climb and descend without the effect.
 */
#include "game/control/PantharScript.h"

#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"

namespace mc::game {

namespace {
constexpr float kClimbSpeed = 15.0f;  ///< world units per second, up, down and by the axes
constexpr float kDriftSpeed = 5.0f;   ///< forward, world units per second, while climbing
}  // namespace

void PantharScript::describe(ClassBuilder<PantharScript>& c) {
    c.field("Robot", &PantharScript::Robot).field("flyuppartcile", &PantharScript::flyuppartcile);
    c.method("OperPress", &PantharScript::OperPress)
        .method("OperRelesase", &PantharScript::OperRelesase)
        .method("NichayPress", &PantharScript::NichayPress)
        .method("NichayRelesase", &PantharScript::NichayRelesase);
}

void PantharScript::onUpdate() {
    Object& body = need(Robot);
    const float dt = clock().deltaTime();
    // A frame of 0.02 s gives a step of 0.3 units, and the climb button's forward drift is then
    // 0.1.
    const float step = dt * kClimbSpeed;
    float up = 0.0f;
    if (operr) {
        // Straight through the transform, so without collision.
        body.translate(body.forward() * dt * kDriftSpeed, Space::World);
        up = step;
    }
    if (nichay) up -= step;
    // Space assigns, so it overrides both buttons: with descend held the body still rises a full
    // step. P subtracts afterwards, so Space and P together give 0.
    if (input().key("space")) up = step;
    if (input().key("p")) up -= step;
    const float h = input().axis("Horizontal"), v = input().axis("Vertical");
    const Vec3 local{dt * h * kClimbSpeed, up, dt * v * kClimbSpeed};
    // The displacement is turned by this object's axes, while the drift above follows the body's
    // own forward.
    part<CharacterMover>(Robot).move(object().transformDirection(local));
}

void PantharScript::OperPress() {
    operr = true;
    need(flyuppartcile).setActive(true);
}

void PantharScript::OperRelesase() {
    need(flyuppartcile).setActive(false);
    operr = false;
}

void PantharScript::NichayPress() {
    need(flyuppartcile).setActive(true);
    nichay = true;
}

void PantharScript::NichayRelesase() {
    need(flyuppartcile).setActive(false);
    nichay = false;
}

}  // namespace mc::game
