/*
 * Holds the level at its start until the player confirms the instruction. `onStart` stops the
 * clock and swaps the minimap and robot controls for the panel, and `OkBtn` reverses each of those
 * steps, so a change to one belongs in both.
 */
#include "game/actors/Level1Instructions.h"

#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace mc::game {

void Level1Instructions::describe(ClassBuilder<Level1Instructions>& c) {
    c.field("InstructionPanel", &Level1Instructions::InstructionPanel)
        .field("Robotcanvas", &Level1Instructions::Robotcanvas)
        .field("minimap", &Level1Instructions::minimap)
        .field("InstructiuonText", &Level1Instructions::InstructiuonText);
    c.method("OkBtn", &Level1Instructions::OkBtn);
}

void Level1Instructions::onStart() {
    clock().setTimeScale(0.0f);
    need(minimap).setActive(false);
    need(Robotcanvas).setActive(false);
    need(InstructionPanel).setActive(true);
    const int index = world().scenes().loadedIndex();
    // The two index ranges do not overlap. Outside both, for example at index 5, the text line
    // keeps what it already had.
    if (index >= 1 && index <= 3) need(InstructiuonText).text = kEliminateText;
    if (index >= 10 && index <= 12) need(InstructiuonText).text = kShootDownText;
}

void Level1Instructions::OkBtn() {
    clock().setTimeScale(1.0f);
    need(InstructionPanel).setActive(false);
    need(minimap).setActive(true);
    need(Robotcanvas).setActive(true);
}

}  // namespace mc::game
