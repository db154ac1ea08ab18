/*
 * Plays the getaway as one timed sequence, started when a collider tagged Robber enters the
 * trigger. smokeOn goes through smoke, departure and the change of camera, then stops the clock
 * and opens the instruction panel. The game stays halted until OkBtn sets the clock running and
 * brings back the minimap and controls that onStart hid.
 */
#include "game/actors/Robber.h"

#include "game/actors/AgentTraffic.h"
#include "game/frontend/Rotation.h"
#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace mc::game {

void Robber::describe(ClassBuilder<Robber>& c) {
    c.field("Robber1", &Robber::Robber1)
        .field("Robber2", &Robber::Robber2)
        .field("smokeparticle", &Robber::smokeparticle)
        .field("Tyreparticle", &Robber::Tyreparticle)
        .field("car", &Robber::car)
        .field("RobotController", &Robber::RobotController)
        .field("MovieCam", &Robber::MovieCam)
        .field("ChaseCArHelath", &Robber::ChaseCArHelath)
        .field("Tyre", &Robber::Tyre)
        .field("Tyre1", &Robber::Tyre1)
        .field("minimap", &Robber::minimap)
        .field("RobotCanvas", &Robber::RobotCanvas)
        .field("InstructionPanel", &Robber::InstructionPanel)
        .field("InstructiuonText", &Robber::InstructiuonText);
    c.method("OkBtn", &Robber::OkBtn);
    c.sequence("smokeOn", &Robber::smokeOn);
}

void Robber::onStart() {
    need(minimap).setActive(false);
    need(RobotCanvas).setActive(false);
}

void Robber::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::Robber) return;
    need(Robber1).setActive(false);
    need(Robber2).setActive(false);
    startSequence("smokeOn");
}

void Robber::OkBtn() {
    clock().setTimeScale(1.0f);
    need(minimap).setActive(true);
    need(InstructionPanel).setActive(false);
    need(RobotCanvas).setActive(true);
}

Task Robber::smokeOn() {
    co_await Wait{1.5f};
    need(smokeparticle).setActive(true);
    need(Tyreparticle).setActive(true);
    co_await Wait{2.5f};
    need(ChaseCArHelath).setActive(true);
    need(smokeparticle).setActive(false);
    // The inner need covers the car object and the outer one its AgentTraffic, since either can be
    // missing; the wheels below follow the same pattern.
    need(need(car).get<AgentTraffic>()).setEnabled(true);
    need(need(Tyre).get<Rotation>()).setEnabled(true);
    need(need(Tyre1).get<Rotation>()).setEnabled(true);
    co_await Wait{3.5f};
    need(RobotController).setActive(true);
    need(MovieCam).setActive(false);
    // The first sequence to get here stops the others a second robber contact started.
    stopSequences("smokeOn");
    // The clock stops only after the last wait, because waits count game time and would not end at
    // scale 0.
    clock().setTimeScale(0.0f);
    need(InstructionPanel).setActive(true);
    const int index = world().scenes().loadedIndex();
    // Index 5 gets the chase text and index 8 the shoot-down text; an index such as 3 or 10 keeps
    // the text the panel already has.
    if (index >= 4 && index <= 6) need(InstructiuonText).text = kChaseText;
    if (index >= 7 && index <= 9) need(InstructiuonText).text = kShootDownText;
}

}  // namespace mc::game
