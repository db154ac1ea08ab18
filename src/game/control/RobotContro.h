#pragma once
// The robot's punch and kick buttons: each plays its clip and hides its object until the scene
// ends the move.
#include "platform/core/Behaviour.h"

namespace mc::game {

class RobotContro : public Behaviour {
public:
    static void describe(ClassBuilder<RobotContro>& c);

    Ref<Object> robot;  ///< its clip player plays "Punch" and "Kick"
    Ref<Object> punch;  ///< hidden from a punch until `Punch`
    Ref<Object> kick;   ///< hidden from a kick until `Kick`

    /// Set by every punch or kick; never cleared.
    static inline bool PuchON = false;

    /// The punch button was pressed.
    void PunchDown();
    /// The kick button was pressed.
    void KickDown();
    /// The punch ended.
    void Punch();
    /// The kick ended.
    void Kick();
};

}  // namespace mc::game
