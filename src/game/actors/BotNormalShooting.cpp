/*
 * Two separate distances drive this enemy each frame. The one from its own object to `player`
 * decides aiming and is stored in `onRange`, while the one from `myTransform` to `Targetplayer`
 * decides turning and walking. The repeating `Shoot` only reads `onRange`, so a shot uses the
 * range test of the latest frame.
 */
#include "game/actors/BotNormalShooting.h"

#include "platform/core/Clock.h"

#include "platform/physics/RigidBody.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// Delay before the first shot, seconds of game clock.
constexpr float kFirstShot = 2.0f;
/// The shortest and longest shot period, seconds of game clock.
constexpr float kShortestPeriod = 1.0f;
constexpr float kLongestPeriod = 2.0f;
/// How long a shot lives, seconds of game clock.
constexpr float kShotLife = 2.0f;
}  // namespace

void BotNormalShooting::describe(ClassBuilder<BotNormalShooting>& c) {
    c.field("player", &BotNormalShooting::player)
        .field("range", &BotNormalShooting::range)
        .field("bulletImpulse", &BotNormalShooting::bulletImpulse)
        .field("projectile", &BotNormalShooting::projectile)
        .field("myTransform", &BotNormalShooting::myTransform)
        .field("Targetplayer", &BotNormalShooting::Targetplayer)
        .field("Range1", &BotNormalShooting::Range1)
        .field("Range2", &BotNormalShooting::Range2)
        .field("Rotationsped", &BotNormalShooting::Rotationsped)
        .field("movespeed", &BotNormalShooting::movespeed);
    c.method("Shoot", &BotNormalShooting::Shoot);
}

void BotNormalShooting::onStart() {
    // Drawn once at start, so this enemy keeps one steady period and differs from others that drew
    // their own.
    const float period = world().random().range(kShortestPeriod, kLongestPeriod);
    repeat("Shoot", kFirstShot, period);
}

void BotNormalShooting::onUpdate() {
    const Vec3 aim = need(player).position();
    onRange = glm::distance(object().position(), aim) < range;
    if (onRange) object().lookAt(aim);

    Object& body = need(myTransform);
    const Object& target = need(Targetplayer);
    const float d2 = glm::distance(body.position(), target.position());
    // Tested first and closed at both ends. With the defaults of 10 and 10 this band is the single
    // distance 10: at 12 the body does nothing, at 6 it turns and walks, at 2 it only turns.
    if (Range1 <= d2 && d2 <= Range2) {
        turnTowardTarget(body, target);
    } else if (stop < d2 && d2 <= Range1) {
        turnTowardTarget(body, target);
        // The step follows the body's own forward axis after this frame's turn, so the path curves
        // while the turn catches up.
        body.translate(Vec3(0.0f, 0.0f, static_cast<float>(movespeed) * clock().deltaTime()), Space::Self);
    } else if (d2 <= stop) {
        turnTowardTarget(body, target);
    }
}

void BotNormalShooting::turnTowardTarget(Object& body, const Object& target) const {
    const Quat look = lookRotation(target.position() - body.position());
    // The factor is a share of the remaining turn: rate 3 over a 0.02 s frame covers 0.06 of it,
    // so the turn eases out.
    body.setRotation(slerpClamped(body.rotation(), look, Rotationsped * clock().deltaTime()));
}

void BotNormalShooting::Shoot() {
    if (!onRange) return;
    const Object& source = need(projectile);
    // The copy appears where the template stands, but the push below follows this object's forward
    // axis, which `onUpdate` aims.
    Object& shot = world().instantiate(source, source.position(), source.rotation());
    part<RigidBody>(shot).addForce(bulletImpulse * object().forward(), ForceMode::Impulse);
    world().destroy(shot, kShotLife);
}

}  // namespace mc::game
