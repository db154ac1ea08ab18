/*
 * Trigger callbacks switch one button object, filtered by the tag on the other collider's object.
 */
#include "game/control/Floordetect.h"

#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"

namespace mc::game {

void Floordetect::describe(ClassBuilder<Floordetect>& c) {
    c.field("Normalmodebuytton", &Floordetect::Normalmodebuytton);
}

void Floordetect::onTriggerStay(Collider& other) {
    if (other.object().tag() == tags::Grass) need(Normalmodebuytton).setActive(true);
}

// Contacts are not counted: leaving one of two grass colliders hides the button until the next
// stay callback from the other.
void Floordetect::onTriggerEnd(Collider& other) {
    if (other.object().tag() == tags::Grass) need(Normalmodebuytton).setActive(false);
}

}  // namespace mc::game
