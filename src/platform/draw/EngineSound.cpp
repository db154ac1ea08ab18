/*
 * Turns the car's speed and pedal into a pitch on each update, and starts, retunes or stops the
 * source to match.
 */
#include "platform/draw/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/physics/VehicleController.h"

namespace mc {

namespace {

constexpr float kAudibleChange = 0.01f;  // smaller pitch changes are not sent on

}  // namespace

void EngineSound::describe(ClassBuilder<EngineSound>& c) {
    c.field("vehicle", &EngineSound::vehicle)
        .field("source", &EngineSound::source)
        .field("idlePitch", &EngineSound::idlePitch)
        .field("topPitch", &EngineSound::topPitch)
        .field("topSpeed", &EngineSound::topSpeed)
        .field("throttlePitch", &EngineSound::throttlePitch);
}

float EngineSound::pitchFor(float speed, float pedal) const {
    // A `topSpeed` of zero or less counts as full speed, which avoids the division. With the
    // default fields, speed 16 and full pedal give 0.7 + 1.1 * 0.5 + 0.15 = 1.4.
    const float share = topSpeed > 0.0f ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 1.0f;
    // A NaN would pass through the clamp into the pitch, so a non-finite pedal counts as released.
    const float press = std::clamp(std::abs(std::isfinite(pedal) ? pedal : 0.0f), 0.0f, 1.0f);
    return idlePitch + (topPitch - idlePitch) * share + throttlePitch * press;
}

void EngineSound::onUpdate() {
    AudioSource& sound = need(source);
    const VehicleController* car = vehicle.get();
    if (!car || !car->driving()) {
        if (sound.isPlaying()) sound.stop();
        return;
    }
    const float pitch = pitchFor(car->forwardSpeed(), car->car()->pedal());
    if (!sound.isPlaying()) {
        // Set before `play` so that the sound starts at the right pitch.
        sound.pitch = pitch;
        sound.play();
    } else if (std::abs(pitch - sound.pitch) >= kAudibleChange) {
        sound.setPitch(pitch);
    }
}

void EngineSound::onDisable() {
    if (AudioSource* sound = source.get()) sound->stop();
}

}  // namespace mc
