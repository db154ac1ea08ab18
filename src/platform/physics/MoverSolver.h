#pragma once
// Collide-and-slide for one capsule character mover: a rising pass, a level pass and a falling
// pass, each made of capsule sweeps that stop a skin short of what they hit and slide along it.
#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"

class btCollisionWorld;

namespace mc::phys {

struct MoverRecord;
struct NearbySolids;

/// Moves one mover through one Bullet world; lives for one move.
class MoverSolver {
public:
    /// Works on `mover`, which must be enabled and in `world`.
    MoverSolver(btCollisionWorld& world, MoverRecord& mover);

    /// Moves the mover by `displacement` (world units) as far as the world lets it.
    MoveResult move(glm::vec3 displacement);

    /// Pushes the mover out of whatever overlaps it, without moving it otherwise.
    void resolveOverlaps();

private:
    enum class Pass { Up, Side, Down };

    struct Hit {
        bool hit = false;
        float distance = 0.0f;      ///< along the sweep, world units
        glm::vec3 normal{0.0f};     ///< unit, facing the mover
    };

    /// Lists the solids whose broadphase boxes meet the probe's box at `centre` grown by `reach`
    /// (world units); the sweeps and probes of this move read `list`.
    void findNearby(NearbySolids& list, glm::vec3 centre, float reach);
    Hit sweep(glm::vec3 from, glm::vec3 delta) const;
    void depenetrate(glm::vec3& centre);
    void slide(glm::vec3& centre, glm::vec3 delta, Pass pass, MoveResult& result) const;
    void place(glm::vec3 centre);

    btCollisionWorld& world_;
    MoverRecord& mover_;
    float walkableCos_;
    const NearbySolids* nearby_ = nullptr;  ///< the solids near this move, while it runs
};

}  // namespace mc::phys
