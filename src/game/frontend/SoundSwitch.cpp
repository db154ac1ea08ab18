/*
 * Start-up reads the stored flag and a press writes it; both end in `apply`, which sets the mute
 * and the label but leaves the store alone.
 */
#include "game/frontend/SoundSwitch.h"

#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/world/World.h"
#include "platform/store/Store.h"

namespace mc::game {

void SoundSwitch::describe(ClassBuilder<SoundSwitch>& c) {
    c.field("label", &SoundSwitch::label).field("onText", &SoundSwitch::onText).field("offText", &SoundSwitch::offText);
    c.method("Switch", &SoundSwitch::Switch);
}

void SoundSwitch::onStart() { apply(world().store().getInt(keys::SoundOff) != 0); }

void SoundSwitch::Switch() {
    // The new state comes from the live mute, not from the store: unmuted gives `off` true, so 1
    // is stored.
    const bool off = !world().audio().muted();
    world().store().setInt(keys::SoundOff, off ? 1 : 0);
    apply(off);
}

void SoundSwitch::apply(bool off) {
    world().audio().setMuted(off);
    if (label) label->text = off ? offText : onText;
}

}  // namespace mc::game
