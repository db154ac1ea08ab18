#include "game/actors/BasicAI2.h"

#include "game/actors/EnemyHits.h"
#include "game/director/Genral.h"
#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/world/World.h"

namespace mc::game {

void BasicAI2::describe(ClassBuilder<BasicAI2>& c) {
    c.field("Enemyhealth", &BasicAI2::Enemyhealth)
        .field("EnemyHealth", &BasicAI2::EnemyHealth)
        .field("Gameover", &BasicAI2::Gameover)
        .field("cubee", &BasicAI2::cubee)
        .field("R2", &BasicAI2::R2)
        .field("state", &BasicAI2::state)
        .field("alive", &BasicAI2::alive)
        .field("patrolspeed", &BasicAI2::patrolspeed)
        .field("chasespeed", &BasicAI2::chasespeed)
        .field("range", &BasicAI2::range);
    c.method("None", &BasicAI2::None)
        .method("Patrol", &BasicAI2::Patrol)
        .method("Chase", &BasicAI2::Chase)
        .method("IDLee", &BasicAI2::IDLee);
    c.sequence("Complete", &BasicAI2::Complete).sequence("Fail", &BasicAI2::Fail).sequence("FSM", &BasicAI2::FSM);
}

void BasicAI2::onStart() {
    need(EnemyHealth).setFillAmount(1.0f);
    deathbool = false;
}

void BasicAI2::onTriggerBegin(Collider& other) { takeTaggedHit(need(EnemyHealth), Enemyhealth, other.object()); }

void BasicAI2::onUpdate() {
    if (need(EnemyHealth).fillAmount() != 0.0f) return;
    // Repeated every frame until the removal: the death clip goes on without rewinding, and the
    // first removal sequence to finish stops the others, so the enemy counts once.
    None();
    state = State::NONE;
    deathbool = true;
    if (Object* cube = cubee.get()) world().destroy(*cube);
    patrolspeed = 0.0f;
    chasespeed = 0.0f;
    startSequence("Complete");
}

void BasicAI2::None() { playDeath(object()); }

void BasicAI2::Patrol() {}

void BasicAI2::Chase() { part<ClipPlayer>(object()).play(clips::run); }

void BasicAI2::IDLee() { part<ClipPlayer>(object()).play(clips::idle); }

Task BasicAI2::Complete() {
    co_await Wait{3.0f};
    ++counter;
    ++Genral::Enemycounter;
    deathbool = false;
    // Shown when the scene gives one: without it the enemy must still go, or every other
    // running removal would count it again.
    if (Object* r = R2.get()) r->setActive(true);
    world().destroy(object());
    stopSequences("Complete");
}

Task BasicAI2::Fail() {
    co_await Wait{3.0f};
    need(Gameover).setActive(true);
    world().audio().setPaused(true);
    clock().setTimeScale(0.0f);
    stopSequences("Fail");
}

Task BasicAI2::FSM() {
    while (alive) {
        switch (state) {
            case State::PETROL: Patrol(); break;
            case State::CHASE: Chase(); break;
            case State::IDLE: IDLee(); break;
            case State::NONE: None(); break;
            default: break;  // a value outside the enumeration runs nothing
        }
        co_await NextFrame{};
    }
}

}  // namespace mc::game
