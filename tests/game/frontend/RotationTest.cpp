// The spinner: forwardSpeed × RotateAmount degrees per second about the object's own axes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/PresentationFixture.h"
#include "game/frontend/Rotation.h"

namespace mc::test {
namespace {

using game::Rotation;

using RotationTest = PresentationFixture;

/// The angle in degrees between two rotations.
float angleBetween(Quat a, Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(RotationTest, TurnsAboutItsOwnAxesAtTheScaledRate) {
    struct Case {
        Vec3 amount;
        float speed;
        Vec3 axis;         // the object's own axis it turns about
        float perSecond;   // degrees
    };
    const Quat start = eulerToQuat({0.0f, 90.0f, 30.0f});  // own axes far from the world's
    for (Case c : {Case{{0, 0, 1}, 25.0f, {0, 0, 1}, 25.0f}, Case{{1, 0, 0}, 25.0f, {1, 0, 0}, 25.0f},
                   Case{{0, 2, 0}, 10.0f, {0, 1, 0}, 20.0f}, Case{{0, 0, -1}, 25.0f, {0, 0, 1}, -25.0f}}) {
        startWorld();
        Object& o = make("Spinner");
        o.setRotation(start);
        auto& r = o.add<Rotation>();
        r.RotateAmount = c.amount;
        r.forwardSpeed = c.speed;
        frames(4, kQuarter);
        const Quat expected = start * glm::angleAxis(glm::radians(c.perSecond), c.axis);
        EXPECT_LT(angleBetween(o.rotation(), expected), 1e-2f) << "rate " << c.perSecond << " about own axis";
    }
}

TEST_F(RotationTest, TheDefaultScaleGives25DegreesASecondAboutZ) {
    Object& o = make("Wheel");
    o.setEulerAngles({0.0f, 45.0f, 0.0f});
    const Vec3 forward = o.forward();
    const Vec3 up = o.up();
    o.add<Rotation>().RotateAmount = {0.0f, 0.0f, 1.0f};
    frames(60);
    EXPECT_TRUE(near(o.forward(), forward));  // its own z axis stays where it was
    EXPECT_NEAR(glm::degrees(std::acos(std::min(1.0f, glm::dot(o.up(), up)))), 25.0f, 0.01f);
}

TEST_F(RotationTest, DoesNotTurnWhileTheClockIsStopped) {
    Object& o = make("Wheel");
    o.add<Rotation>().RotateAmount = {1.0f, 1.0f, 1.0f};
    frames(2);
    const Quat before = o.rotation();
    world().clock().setTimeScale(0.0f);
    frames(10);
    EXPECT_LT(angleBetween(o.rotation(), before), 1e-4f);
}

}  // namespace
}  // namespace mc::test
