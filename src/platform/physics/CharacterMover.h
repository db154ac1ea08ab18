#pragma once
// The capsule that walks a character through the world: moves by a displacement and slides
// along what it meets.
#include "platform/physics/Collider.h"

namespace mc {

/// An upright capsule on its object, moved only by `move`. Setting the object's position from
/// code teleports it. Disabled, it neither collides nor blocks, and `move` just translates the
/// object through everything.
class CharacterMover : public Collider {
public:
    static void describe(ClassBuilder<CharacterMover>& c);

    /// A mover whose capsule stands on its object's origin: centre (0, 1, 0).
    CharacterMover();
    /// Leaves the physics system that lists it, even when it was never created.
    ~CharacterMover() override;

    float height = 2.0f;       ///< total height with both caps, local units
    float radius = 0.5f;       ///< local units
    float slopeLimit = 45.0f;  ///< degrees; steeper ground is neither climbed nor stood on
    float skinWidth = 0.02f;   ///< the gap kept to every surface, world units (read when made)

    /// Moves the object by `displacement` (world units), colliding and sliding; what it touched.
    MoveResult move(Vec3 displacement);
    /// Moves the capsule relative to the object (local axes and units) at once.
    void setCenter(Vec3 centre);
    /// True when the last move touched something below.
    bool isGrounded() const { return grounded_; }
    /// The capsule the mover uses (`center` turned with the object), for tools and drawing.
    ShapeSettings shape(Vec3 scale) const override;

private:
    friend class PhysicsSystem;
    MoverId mover_;
    Vec3 syncedScale_{1.0f};
    float syncedSlope_ = 45.0f;
    Vec3 safePosition_{0.0f};  ///< where it last stood on the ground (or was made)
    bool grounded_ = false;
};

}  // namespace mc
