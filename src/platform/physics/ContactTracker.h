#pragma once
// Turns the contact manifolds left by one step into begin, stay and end events by comparing the
// touching pairs with those of the step before. Reads only the world's own dispatcher, so any
// number of worlds can live side by side.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

class btDispatcher;

namespace mc::phys {

/// A trigger that a fast body passed through within one step, found by sweeping the body's path.
struct Crossing {
    ContactSide trigger;
    ContactSide body;
    std::uint64_t triggerSerial = 0;  ///< creation serials, as the pairs are ordered
    std::uint64_t bodySerial = 0;
    glm::vec3 point{0.0f};             ///< where the sweep met the trigger
    glm::vec3 normal{0.0f};            ///< unit, from the body towards the trigger
};

/// A trigger sphere kept out of Bullet near another collider, as the world measured it at the
/// start of the step: what a manifold of Bullet's would hold for that pair.
struct Touch {
    ContactSide trigger;
    ContactSide other;
    std::uint64_t triggerSerial = 0;  ///< creation serials, as the pairs are ordered
    std::uint64_t otherSerial = 0;
    bool otherIsTrigger = false;
    glm::vec3 point{0.0f};             ///< between the two nearest surface points
    glm::vec3 normal{0.0f};            ///< unit, from the other towards the trigger
    float distance = 0.0f;             ///< between the surfaces (negative: overlapping)
};

/// The touching pairs of one world, step after step.
class ContactTracker {
public:
    /// True when a collider has been destroyed, disabled or left without shapes since it was last
    /// seen touching.
    using GoneTest = std::function<bool(const BodyOrMover&)>;

    /// Room for `kReservedPairs` touching pairs from the start, so that a scene's first crowded
    /// moments do not grow the lists in the middle of its frames.
    ContactTracker();

    /// Replaces `events` with what changed between the previous call and the manifolds of
    /// `dispatcher` with the `touches` now: begins and stays in pair order, then the begins of the
    /// `crossings` that touched neither before nor now (in pair order), then the ends, then those
    /// crossings' ends.
    void update(btDispatcher& dispatcher, const std::vector<Touch>& touches, const GoneTest& gone,
                const std::vector<Crossing>& crossings, std::vector<ContactEvent>& events);

    /// Touching pairs the tracker has room for before its lists first grow.
    static constexpr std::size_t kReservedPairs = 256;

private:
    struct Pair {
        std::uint64_t first = 0;   ///< lower creation serial of the two
        std::uint64_t second = 0;  ///< higher creation serial
        bool trigger = false;
        ContactSide a;
        ContactSide b;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;     ///< of the deepest point (positive: near, not touching)
    };

    /// Gathers the pairs whose manifolds hold points now into `current_`, sorted, one per pair.
    void gather(btDispatcher& dispatcher, const std::vector<Touch>& touches);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> touching_;
    std::vector<const Pair*> ended_;
    std::vector<const Crossing*> crossed_;
};

}  // namespace mc::phys
