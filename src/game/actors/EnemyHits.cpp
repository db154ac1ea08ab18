/*
 * Turns the tag of a hitting object into a loss on a health bar, and switches an enemy's clips
 * over to its death.
 */
#include "game/actors/EnemyHits.h"

#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"

namespace mc::game {

namespace {
/// What a melee hit takes beyond a shot, in fill units.
constexpr float kPunchExtra = 0.5f;
}  // namespace

void takeTaggedHit(Image& bar, float perHit, Object& hitter) {
    if (hitter.tag() == tags::Fire) {
        bar.setFillAmount(bar.fillAmount() - perHit);
        // Deactivating the hitter uses it up, so one shot does not count again on a later contact.
        hitter.setActive(false);
    }
    if (hitter.tag() == tags::Cool) {
        bar.setFillAmount(0.0f);
        hitter.setActive(false);
    }
    if (hitter.tag() == tags::playerpunch) {
        // With `perHit` at 0.1 a punch takes 0.6, so a bar at 0.5 ends at 0.
        bar.setFillAmount(bar.fillAmount() - (perHit + kPunchExtra));
        hitter.setActive(false);
    }
}

void playDeath(Object& enemy) {
    ClipPlayer& player = part<ClipPlayer>(enemy);
    player.play(clips::death);
    player.stop(clips::idle);
    player.stop(clips::run);
}

}  // namespace mc::game
