#pragma once
// The clips the robot's and the flying horse's joysticks share: the robot's gun poses with its
// body clips, and the wing clips of the flying horse.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace mc::game::stickclips {

/// Gun at `start` in its idle pose; "shootidle" on `panthar`.
void gunIdle(const Ref<Object>& gun, Vec3 start, const Ref<Object>& panthar);
/// Gun at the local position of `marker` in its walking pose; "shootwalk" on `panthar`.
void gunWalk(const Ref<Object>& gun, const Ref<Object>& marker, const Ref<Object>& panthar);
/// "run" on `panthar` while `isrunning`; nothing otherwise.
void robotRun(const Ref<Object>& panthar, bool isrunning);

/// The wings' clip player enabled, playing "wingswalk" at the speed it had.
void wingsIdle(const Ref<Object>& horsewings);
/// The wings flap at speed 2.
void wingsWalk(const Ref<Object>& horsewings);
/// The wings flap at speed 5 while `isrunning`; nothing otherwise.
void wingsRun(const Ref<Object>& horsewings, bool isrunning);

}  // namespace mc::game::stickclips
