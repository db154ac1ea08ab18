#include "game/actors/ArmyEnmylife.h"

#include "game/state/Vocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// What one soldier is worth on the shared bar: ten soldiers empty a full bar.
constexpr float kSoldierShare = 0.1f;
}  // namespace

void ArmyEnmylife::describe(ClassBuilder<ArmyEnmylife>& c) { c.field("health", &ArmyEnmylife::health); }

void ArmyEnmylife::onTriggerBegin(Collider& other) {
    if (other.object().tag() != tags::Bullet) return;
    world().destroy(object());
    other.object().setActive(false);
    Image& bar = need(health);
    bar.setFillAmount(bar.fillAmount() - kSoldierShare);
}

}  // namespace mc::game
