/*
 * Turns an Escape press into the scene's bound calls: those of the first step whose panel is
 * active, else the fallback list.
 */
#include "game/frontend/BackKey.h"

#include "platform/world/World.h"
#include "platform/input/Input.h"

namespace mc::game {

void BackKey::describe(ClassBuilder<BackKey>& c) {
    c.field("steps", &BackKey::steps).field("otherwise", &BackKey::otherwise);
    c.method("Show", &BackKey::Show).method("Hide", &BackKey::Hide).method("Quit", &BackKey::Quit);
}

void BackKey::onUpdate() {
    if (!input().keyDown("escape")) return;
    for (const BackStep& step : steps) {
        if (!step.open || !step.open->activeInHierarchy()) continue;
        for (const Call& call : step.calls) world().call(call);
        // At most one step runs per press, so a later panel that these calls open does not also
        // take it.
        return;
    }
    for (const Call& call : otherwise) world().call(call);
}

void BackKey::Show(Object* o) { need(o).setActive(true); }

void BackKey::Hide(Object* o) { need(o).setActive(false); }

void BackKey::Quit() { world().quit(); }

}  // namespace mc::game
