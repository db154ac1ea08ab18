#pragma once
// An enemy that aims at the player, walks closer and fires impulse shots on a random period.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class BotNormalShooting : public Behaviour {
public:
    static void describe(ClassBuilder<BotNormalShooting>& c);

    /// What the shooter aims at and measures its firing range to.
    Ref<Object> player;
    /// Firing range, world units: it aims and fires while `player` is closer than this.
    float range = 50.0f;
    /// Impulse given to each shot, newton-seconds.
    float bulletImpulse = 100.0f;
    /// The shot template (with a rigid body); borrowed.
    Ref<Object> projectile;
    /// The body that turns and walks.
    Ref<Object> myTransform;
    /// What the body turns toward and walks to.
    Ref<Object> Targetplayer;
    /// Lower edge of the watch band and upper edge of the approach band, world units.
    float Range1 = 10.0f;
    /// Upper edge of the watch band, world units.
    float Range2 = 10.0f;
    /// Turning rate: interpolation factor per second.
    float Rotationsped = 3.0f;
    /// Walking speed, world units per second.
    int movespeed = 3;

    /// Draws the shot period (1 to 2 s) and starts the repeating `Shoot`, first after 2 s.
    void onStart() override;
    /// Aims while in range, then turns and walks by the distance bands.
    void onUpdate() override;

    /// Repeating call: one impulse shot while `player` was in range in the last frame; the shot
    /// is removed 2 s later.
    void Shoot();

private:
    void turnTowardTarget(Object& body, const Object& target) const;

    bool onRange = false;  // `player` was within `range` in the last frame
    float stop = 3.0f;  // the approach stops at this distance, world units
};

}  // namespace mc::game
