// The car's skid marks: strips where its wheels slide (a full-lock turn at speed, a hard brake),
// none while they grip, flat on the street, the oldest making way for the newest.
#include <gtest/gtest.h>

#include "platform/draw/SkidMarks.h"
#include "platform/physics/CarFixture.h"

namespace mc {
namespace {

// Drives a simulated car through turns and braking, then reads the strips SkidMarks has kept. A
// test lays the street, makes the car, hangs a SkidMarks on its own object and lets time pass with
// steps(). The driver's throttle and steer hold their last value, so a turn set after speedUp()
// still runs on full throttle.
class SkidMarksTest : public CarFixture {
protected:
    SkidMarks& marksOf(VehicleController& v, int capacity = 600) {
        SkidMarks& m = object("SkidMarks").add<SkidMarks>();
        m.vehicle = &v;
        m.capacity = capacity;
        return m;
    }
    /// Full throttle until the car goes faster than `speed`.
    void speedUp(VehicleController& v, float speed) {
        driver().throttle = 1.0f;
        // The bound of 1000 steps ends the loop for a car that never gets there; the assertion
        // below then reports it.
        for (int i = 0; i < 1000 && v.forwardSpeed() < speed; ++i) steps(1);
        ASSERT_GE(v.forwardSpeed(), speed);
    }
};

TEST_F(SkidMarksTest, GrippingWheelsLeaveNoneAndAFullLockTurnAtSpeedLeavesFlatStripsOnTheStreet) {
    street();
    VehicleController& v = car();
    SkidMarks& marks = marksOf(v);
    steps(50);
    speedUp(v, 17.0f);
    EXPECT_EQ(marks.markCount(), 0) << "a straight run on full throttle grips";
    driver().steer = 1.0f;
    steps(60);
    ASSERT_GT(marks.markCount(), 8);
    for (int i = 0; i < marks.markCount(); ++i) {
        const Mat4& m = marks.mark(i);
        // The matrix is column-major: column 3 is the strip's centre, column 1 its normal, and the
        // length of column 0 its width.
        const Vec3 centre(m[3]);
        EXPECT_NEAR(centre.y, 0.035f, 0.05f) << "strip " << i << " lies on the street";
        const Vec3 up = glm::normalize(Vec3(m[1]));
        // 0.98 allows a tilt of about 11 degrees.
        EXPECT_GT(up.y, 0.98f) << "strip " << i << " lies flat";
        const float across = glm::length(Vec3(m[0]));
        EXPECT_NEAR(across, marks.width, 1e-4f);
        EXPECT_LT(glm::distance(centre, v.object().position()), 40.0f);
    }
}

TEST_F(SkidMarksTest, AHardBrakeAtSpeedMarksTheStreetAndTheMarksStayAfterTheCarIsParked) {
    street();
    VehicleController& v = car();
    SkidMarks& marks = marksOf(v);
    steps(50);
    speedUp(v, 15.0f);
    ASSERT_EQ(marks.markCount(), 0);
    driver().throttle = -1.0f;
    steps(30);
    const int braked = marks.markCount();
    EXPECT_GT(braked, 4);
    // Rolling slowly on the brake, the wheels no longer lock.
    for (int i = 0; i < 300 && v.forwardSpeed() > 0.6f; ++i) steps(1);
    // Counted only now, since strips may still be added while the car slows down.
    const int stopped = marks.markCount();
    steps(30);
    EXPECT_EQ(marks.markCount(), stopped);
    v.setEnabled(false);
    steps(5);
    EXPECT_EQ(marks.markCount(), stopped) << "the marks outlive the car's driving";
}

TEST_F(SkidMarksTest, TheNewestStripsStayWhenTheRingIsFull) {
    street();
    VehicleController& v = car();
    SkidMarks& marks = marksOf(v, 6);
    steps(50);
    speedUp(v, 17.0f);
    driver().steer = 1.0f;
    steps(60);
    ASSERT_EQ(marks.markCount(), 6);
    // A copy of the position, because the strip at index 5 is a different one after the next
    // steps.
    const Vec3 newest(marks.mark(5)[3]);
    steps(20);
    EXPECT_EQ(marks.markCount(), 6);
    EXPECT_GT(glm::distance(Vec3(marks.mark(5)[3]), newest), 1.0f) << "a newer strip took the oldest's place";
    marks.clear();
    EXPECT_EQ(marks.markCount(), 0);
}

TEST_F(SkidMarksTest, NoCarOrAnEmptyRingKeepsNothing) {
    street();
    // This one never gets a vehicle, while the one below has a car but no room.
    SkidMarks& none = object("Nothing").add<SkidMarks>();
    VehicleController& v = car();
    SkidMarks& marks = marksOf(v, 0);
    steps(50);
    speedUp(v, 17.0f);
    driver().steer = 1.0f;
    steps(60);
    EXPECT_EQ(none.markCount(), 0);
    EXPECT_EQ(marks.markCount(), 0) << "a ring of no strips keeps none";
}

}  // namespace
}  // namespace mc
