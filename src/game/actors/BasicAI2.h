#pragma once
// An enemy robot with a small state machine. Its health bar loses health to the player's tagged
// hits; at exactly 0 it plays its death clip every frame and, 3 s later, is counted for the kill
// table and removed.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class BasicAI2 : public Behaviour {
public:
    /// The state machine's states, as the scene numbers them.
    enum class State : std::int32_t { PETROL = 0, CHASE = 1, IDLE = 2, NONE = 3 };

    static void describe(ClassBuilder<BasicAI2>& c);

    /// Health taken per "Fire" hit, in fill units (a "playerpunch" takes 0.5 more).
    float Enemyhealth = 0.0f;
    /// The health bar; full once before the first frame, dead at a fill of exactly 0.
    Ref<Image> EnemyHealth;
    /// The failure panel shown by `Fail`.
    Ref<Object> Gameover;
    /// An object of the living enemy, removed at death.
    Ref<Object> cubee;
    /// An object shown when the dead enemy is removed.
    Ref<Object> R2;
    /// The current state; the scene gives the first one, death sets NONE.
    State state = State::PETROL;
    /// `FSM` runs while true.
    bool alive = false;
    /// Patrol and chase speeds, world units per second (another behaviour walks the enemy); 0 at death.
    float patrolspeed = 0.5f;
    float chasespeed = 1.0f;
    /// Detection range, world units.
    float range = 20.0f;

    /// BasicAI2 enemies killed in this level (first column of the mission-complete table).
    static inline int counter = 0;
    /// A BasicAI2 enemy is dying; the aiming shooters hold fire while it is set.
    static inline bool deathbool = false;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(Collider& other) override;

    /// The state's clip actions, run by `FSM` once a frame.
    void None();
    void Patrol();
    void Chase();
    void IDLee();

    /// Removal 3 s after death, with the kill count.
    Task Complete();
    /// Shows the failure panel after 3 s and stops the game.
    Task Fail();
    /// Runs the current state's action every frame while `alive`.
    Task FSM();
};

}  // namespace mc::game
