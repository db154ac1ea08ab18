#pragma once
// The sound on/off switch: mutes or unmutes all audio and remembers the choice in the store
// ("SoundOff" 1 while muted), applying it whenever a scene with a switch starts.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class SoundSwitch : public Behaviour {
public:
    static void describe(ClassBuilder<SoundSwitch>& c);

    /// The switch's label, showing the current state; may be empty.
    Ref<Text> label;
    std::string onText = "Sound: on";    ///< label while sound plays
    std::string offText = "Sound: off";  ///< label while muted

    void onStart() override;

    /// Bound to the switch button: sound off when on, on when off.
    void Switch();

private:
    void apply(bool off);
};

}  // namespace mc::game
