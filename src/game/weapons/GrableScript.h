#pragma once
// Something the robot can pick up and throw. While the player is within the object's reach
// trigger the grab button shows; when the director raises the grab signal, the object hangs on
// the robot's hold point and, on the throw signal, flies off forward with a throw sound. The
// throw signal comes 0.15 s after the first grab of a run of the game and then stays raised, so
// every later grab throws at once. A grabbed object is removed 5 s after the grab.
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class GrableScript : public Behaviour {
public:
    static void describe(ClassBuilder<GrableScript>& c);

    /// The hold point: the carried object hangs at its origin; its forward axis is the throw's.
    Ref<Object> playerCam;
    /// Strength of the throw, a force acting for one physics step.
    float throwForce = 10.0f;
    /// The robot model's clip player.
    Ref<ClipPlayer> robotanim;
    /// The grab button, shown while the player is within reach.
    Ref<Object> ButtonofGrab;
    /// Throw sounds (names of the sound list); one is chosen at random per throw.
    std::vector<std::string> soundToPlay;

    /// The robot's grab gesture has completed: a grabbable object in reach attaches itself.
    static inline bool GRABB = false;
    /// The throw signal: raised 0.15 s after a grab and never lowered.
    static inline bool THORRROWW = false;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;

    /// Raises the throw signal 0.15 s after the grab.
    Task throww();
    /// Removes the object 5 s after the grab.
    Task throwwDstroy();
    /// Plays one random throw sound unless one is playing.
    void RandomAudio();

private:
    void grab();
    void throwNow();

    Ref<AudioSource> audio;     // the object's own source, found at start
    bool hasPlayer = false;     // the player is within reach
    bool beingCarried = false;  // the object hangs on the hold point
};

}  // namespace mc::game
