/*
 * Moves a body each frame from two held flags and two axes, through its character mover. The
 * button handlers store the flags, and onUpdate checks them against the height limits before using
 * them. The axes are not limited by height.
 */
#include "game/control/Shark.h"

#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"

namespace mc::game {

void Shark::describe(ClassBuilder<Shark>& c) {
    c.field("Shaark", &Shark::Shaark)
        .field("moveSpeed", &Shark::moveSpeed)
        .field("UpPosition", &Shark::UpPosition)
        .field("Downposition", &Shark::Downposition);
    c.method("OperPress", &Shark::OperPress)
        .method("OperRelesase", &Shark::OperRelesase)
        .method("NichayPress", &Shark::NichayPress)
        .method("NichayRelesase", &Shark::NichayRelesase);
}

void Shark::onUpdate() {
    Object& body = need(Shaark);
    // A limit cancels the held button until it is pressed again.
    if (body.position().y > UpPosition) operr = false;
    // The heights are those before this frame's move, so the body can pass a limit by up to one
    // step: 0.2 units at moveSpeed 10 and 0.02 s.
    if (body.position().y < Downposition) nichay = false;
    const float dt = clock().deltaTime();
    float up = 0.0f;
    if (operr) {
        part<ClipPlayer>(Shaark).play(clips::fly);
        up = dt * moveSpeed;
    }
    // Subtracts, so holding both buttons leaves the height unchanged while the clip still plays.
    if (nichay) {
        part<ClipPlayer>(Shaark).play(clips::fly);
        up -= dt * moveSpeed;
    }
    const float h = input().axis("Horizontal"), v = input().axis("Vertical");
    const Vec3 local{dt * h * moveSpeed, up, dt * v * moveSpeed};
    part<CharacterMover>(Shaark).move(object().transformDirection(local));
}

// A press above the upper limit has no effect, since onUpdate clears the flag before reading it.
void Shark::OperPress() { operr = true; }

void Shark::OperRelesase() {
    part<ClipPlayer>(Shaark).play(clips::fly);
    operr = false;
}

void Shark::NichayPress() { nichay = true; }

void Shark::NichayRelesase() {
    part<ClipPlayer>(Shaark).play(clips::fly);
    nichay = false;
}

}  // namespace mc::game
