/*
 * Places the camera at the player's position plus a fixed offset, late enough to include moves
 * made in onUpdate.
 */
#include "game/frontend/CameraFollow.h"

namespace mc::game {

void CameraFollow::describe(ClassBuilder<CameraFollow>& c) { c.field("player", &CameraFollow::player); }

void CameraFollow::onStart() { offset = object().position() - need(player).position(); }

void CameraFollow::onLateUpdate() { object().setPosition(need(player).position() + offset); }

}  // namespace mc::game
