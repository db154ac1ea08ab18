// The camera rig: it follows its body's position and heading, but not the spin of a
// transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/CameraRig.h"
#include "game/frontend/PresentationFixture.h"
#include "game/frontend/Rotation.h"

namespace mc::test {
namespace {

using game::CameraRig;
using game::Rotation;

using CameraRigTest = PresentationFixture;

float angleBetween(Quat a, Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

struct Scene {
    Object* body;
    Rotation* spin;
    Object* camera;
};

Scene rigged(World& w) {
    Object& body = w.createObject("Body");
    body.setPosition({3.0f, 0.0f, 4.0f});
    auto& spin = body.add<Rotation>();
    spin.RotateAmount = {0.0f, 20.0f, 0.0f};
    spin.setEnabled(false);
    Object& rig = w.createObject("Rig");
    rig.add<CameraRig>().body = &body;
    Object& cam = w.createObject("Cam0", &rig);
    cam.setLocalPosition({0.0f, 3.2f, -7.0f});
    cam.setLocalRotation(eulerToQuat({14.0f, 0.0f, 0.0f}));
    return {&body, &spin, &cam};
}

TEST_F(CameraRigTest, ACamerasWorldRotationStaysWhileItsBodySpins) {
    Scene s = rigged(world());
    frames(2);
    const Quat before = s.camera->rotation();
    const Vec3 placeBefore = s.camera->position();
    s.spin->setEnabled(true);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_LT(angleBetween(s.camera->rotation(), before), 1e-3f) << "frame " << i;
    }
    EXPECT_GT(angleBetween(s.body->rotation(), Quat(1, 0, 0, 0)), 30.0f) << "the body itself did spin";
    EXPECT_TRUE(near(s.camera->position(), placeBefore));
}

TEST_F(CameraRigTest, FollowsTheBodysPlaceAndHeadingButNotItsTilt) {
    Scene s = rigged(world());
    frames(1);
    s.body->setPosition({-10.0f, 2.0f, 5.0f});
    // Turned 90 degrees right and tipped forward 20: the view turns with the heading only.
    s.body->setRotation(eulerToQuat({20.0f, 90.0f, 0.0f}));
    frames(1);
    EXPECT_TRUE(near(s.camera->position(), Vec3(-10.0f - 7.0f, 2.0f + 3.2f, 5.0f)));
    EXPECT_LT(angleBetween(s.camera->rotation(), eulerToQuat({14.0f, 90.0f, 0.0f})), 1e-2f);
}

TEST_F(CameraRigTest, TakesUpTheHeadingAgainWhenTheSpinEnds) {
    Scene s = rigged(world());
    s.spin->setEnabled(true);
    frames(20);
    s.spin->setEnabled(false);
    s.body->setRotation(eulerToQuat({0.0f, -45.0f, 0.0f}));
    frames(1);
    EXPECT_LT(angleBetween(s.camera->rotation(), eulerToQuat({14.0f, -45.0f, 0.0f})), 1e-2f);
}

TEST_F(CameraRigTest, ASlowRigSwingsRoundBehindItsBodyLevelAndTheShortWay) {
    Scene s = rigged(world());
    auto* rig = world().findPath("Rig")->get<CameraRig>();
    rig->turnSeconds = 0.3f;
    s.body->setRotation(eulerToQuat({0.0f, 170.0f, 0.0f}));
    frames(1);
    // Started at once behind the body.
    EXPECT_LT(angleBetween(s.camera->rotation(), eulerToQuat({14.0f, 170.0f, 0.0f})), 1e-2f);
    // Across the half turn: from 170 to -170 degrees is 20 degrees to the right, not 340 back.
    s.body->setRotation(eulerToQuat({10.0f, -170.0f, 5.0f}));
    float last = 180.0f;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const Quat behind = eulerToQuat({14.0f, -170.0f, 0.0f});
        const float off = angleBetween(s.camera->rotation(), behind);
        ASSERT_LE(off, last + 1e-3f) << "frame " << i;
        ASSERT_LT(off, 21.0f) << "frame " << i;
        last = off;
        // Level: the camera keeps its own pitch and no roll, whatever the body's tilt.
        const Vec3 right = s.camera->rotation() * Vec3(1.0f, 0.0f, 0.0f);
        ASSERT_NEAR(right.y, 0.0f, 1e-4f) << "frame " << i;
    }
    EXPECT_GT(angleBetween(eulerToQuat({14.0f, 170.0f, 0.0f}), eulerToQuat({14.0f, -170.0f, 0.0f})), 19.0f);
    EXPECT_LT(last, 0.2f) << "all but caught up after a second and a half";
}

}  // namespace
}  // namespace mc::test
