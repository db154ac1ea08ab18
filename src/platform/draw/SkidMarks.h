#pragma once
// Dark strips on the street where a car's tyres slide.
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mc {

class VehicleController;

/// Lays a strip behind every wheel of `vehicle` that slides on the ground (its slip at least
/// `slipThreshold`): each time such a wheel has gone `spacing` units, a flat strip `width` wide
/// joins where it was to where it is, a hair above the ground. The newest `capacity` strips stay
/// (the oldest make way), also after the car is gone. Kept on an object of its own, so that the
/// marks outlive a hidden car.
class SkidMarks : public Behaviour {
public:
    static void describe(ClassBuilder<SkidMarks>& c);

    /// The most wheels followed.
    static constexpr int kMaxWheels = 8;

    Ref<VehicleController> vehicle;             ///< the car whose wheels leave marks
    float slipThreshold = 0.3f;                 ///< 0..1: the slip from which a wheel marks the street
    float width = 0.22f;                        ///< strip width, units
    float spacing = 0.3f;                       ///< strip length at least, units
    int capacity = 600;                         ///< strips kept (read at the start)
    Color color{0.05f, 0.05f, 0.05f, 0.85f};    ///< lit colour; alpha below 1 blends

    /// The strips now kept.
    int markCount() const { return count_; }
    /// Strip `i` (0 the oldest .. markCount-1): the unit box placed, turned and sized on the ground.
    const Mat4& mark(int i) const;
    /// Removes every strip.
    void clear();

    void onStart() override;
    void onLateUpdate() override;

private:
    void lay(Vec3 from, Vec3 to);

    struct Trail {
        bool on = false;  // the wheel slid in the last frame and `last` is where
        Vec3 last{0.0f};
    };
    std::vector<Mat4> marks_;  // a ring of `ring_`, oldest at `next_` once full
    int ring_ = 0;             // `capacity` as it was at the start
    int next_ = 0;
    int count_ = 0;
    std::array<Trail, kMaxWheels> trails_{};
};

}  // namespace mc
