#pragma once
// The car's engine: a looping sound whose pitch climbs with the car's speed.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {

class AudioSource;
class VehicleController;

/// While `vehicle` drives, keeps the looping `source` playing at a pitch from `idlePitch` (standing)
/// to `topPitch` (at `topSpeed` and above, either way), a little higher while the pedal is down
/// (`throttlePitch` at full pedal). Stops the sound while the car does not drive.
class EngineSound : public Behaviour {
public:
    static void describe(ClassBuilder<EngineSound>& c);

    Ref<VehicleController> vehicle;  ///< the car heard
    Ref<AudioSource> source;         ///< a looping engine sound
    float idlePitch = 0.7f;          ///< playback rate at rest
    float topPitch = 1.8f;           ///< playback rate at `topSpeed`
    float topSpeed = 32.0f;          ///< units per second
    float throttlePitch = 0.15f;     ///< added at full pedal

    /// The pitch for a car at `speed` (units per second, either way) with the pedal at `pedal` (-1..1).
    float pitchFor(float speed, float pedal) const;

    void onUpdate() override;

protected:
    void onDisable() override;
};

}  // namespace mc
