#include "platform/draw/SkidMarks.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/VehicleController.h"

namespace mc {

namespace {

constexpr float kLift = 0.035f;       // units above the ground: over the street paint (to 0.02) and as high as its lines
constexpr float kThickness = 0.01f;   // units
constexpr float kLongestStep = 3.0f;  // units: a wheel that moved further in a frame was put there

}  // namespace

void SkidMarks::describe(ClassBuilder<SkidMarks>& c) {
    c.field("vehicle", &SkidMarks::vehicle)
        .field("slipThreshold", &SkidMarks::slipThreshold)
        .field("width", &SkidMarks::width)
        .field("spacing", &SkidMarks::spacing)
        .field("capacity", &SkidMarks::capacity)
        .field("color", &SkidMarks::color);
}

void SkidMarks::onStart() {
    // The ring is sized once; laying strips allocates nothing after this.
    ring_ = std::max(capacity, 0);
    marks_.reserve(static_cast<std::size_t>(ring_));
}

const Mat4& SkidMarks::mark(int i) const {
    assert(i >= 0 && i < count_);
    const int size = static_cast<int>(marks_.size());
    return marks_[static_cast<std::size_t>((next_ - count_ + i + size) % size)];
}

void SkidMarks::clear() {
    marks_.clear();
    next_ = count_ = 0;
    trails_ = {};
}

void SkidMarks::onLateUpdate() {
    const VehicleController* car = vehicle.get();
    const int wheels = car && car->driving() ? std::min(car->wheelCount(), kMaxWheels) : 0;
    for (int i = 0; i < kMaxWheels; ++i) {
        Trail& t = trails_[static_cast<std::size_t>(i)];
        if (i >= wheels) {
            t.on = false;
            continue;
        }
        const CarWheelState w = car->wheel(i);
        if (!w.onGround || w.slip < slipThreshold) {
            t.on = false;
            continue;
        }
        const Vec3 p = w.contact + kUp * kLift;
        const float gone = glm::length(p - t.last);
        if (!t.on || gone > kLongestStep) {
            t = {true, p};
        } else if (gone >= std::max(spacing, 0.01f)) {
            lay(t.last, p);
            t.last = p;
        }
    }
}

void SkidMarks::lay(Vec3 from, Vec3 to) {
    if (ring_ <= 0) return;
    const Vec3 along = to - from;
    const float length = glm::length(along);
    // A little longer than the step, so that the strips of one slide join without gaps.
    const Mat4 m = glm::translate(Mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(lookRotation(along / length)) *
                   glm::scale(Mat4(1.0f), Vec3(width, kThickness, length + width * 0.25f));
    if (static_cast<int>(marks_.size()) < ring_) {
        marks_.push_back(m);
        next_ = static_cast<int>(marks_.size()) % ring_;
    } else {
        marks_[static_cast<std::size_t>(next_)] = m;
        next_ = (next_ + 1) % ring_;
    }
    count_ = static_cast<int>(marks_.size());
}

}  // namespace mc
