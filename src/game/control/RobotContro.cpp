/*
 * Splits each move in two: the Down method plays the clip and hides the move's object, and the
 * matching end method shows it again. No timer links them, so the object stays hidden until the
 * end method is called.
 */
#include "game/control/RobotContro.h"

#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game {

void RobotContro::describe(ClassBuilder<RobotContro>& c) {
    c.field("robot", &RobotContro::robot).field("punch", &RobotContro::punch).field("kick", &RobotContro::kick);
    c.method("PunchDown", &RobotContro::PunchDown)
        .method("KickDown", &RobotContro::KickDown)
        .method("Punch", &RobotContro::Punch)
        .method("Kick", &RobotContro::Kick);
}

void RobotContro::PunchDown() {
    part<ClipPlayer>(robot).play(clips::Punch);
    need(punch).setActive(false);
    // Both moves set this one static flag, so it does not tell which move or which robot set it.
    PuchON = true;
}

void RobotContro::KickDown() {
    need(kick).setActive(false);
    PuchON = true;
    part<ClipPlayer>(robot).play(clips::Kick);
}

void RobotContro::Punch() { need(punch).setActive(true); }

void RobotContro::Kick() { need(kick).setActive(true); }

}  // namespace mc::game
