// The off-screen marker: above its parent while the player is near, pinned inside the current
// form's camera view while the player is more than 180 units away.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/OFFSCreen.h"
#include "game/frontend/PresentationFixture.h"
#include "platform/view/Camera.h"

namespace mc::test {
namespace {

using game::MainmenuScript;
using game::OFFSCreen;

const float kTan30 = std::tan(glm::radians(30.0f));

class OFFSCreenTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Form 0 and 2 look along +Z from 300 units behind the origin; form 1 along +X from 300
        // units to the left of it.
        cams[0] = &make("Cam0", {0.0f, 0.0f, -300.0f}).add<Camera>();
        Object& c1 = make("Cam1", {-300.0f, 0.0f, 0.0f});
        c1.setEulerAngles({0.0f, 90.0f, 0.0f});
        cams[1] = &c1.add<Camera>();
        cams[2] = &make("Cam2", {0.0f, 0.0f, -300.0f}).add<Camera>();
        for (int i = 0; i < 3; ++i) forms[i] = &make("Form" + std::to_string(i), {0.0f, -1000.0f, 0.0f});
        Object& tower = make("Tower", {0.0f, 130.0f, 0.0f});
        marker = &make("Marker", Vec3(0.0f), &tower);
        marker->setLocalPosition({0.0f, 50.0f, 0.0f});  // world (0, 180, 0)
        offscreen = &marker->add<OFFSCreen>();
        offscreen->cam = {cams[0], cams[1], cams[2]};
        offscreen->target = {forms[0], forms[1], forms[2]};
    }

    Camera* cams[3] = {};
    Object* forms[3] = {};
    Object* marker = nullptr;
    OFFSCreen* offscreen = nullptr;
};

TEST_F(OFFSCreenTest, HoldsAboveItsParentUpToExactly180AndPinsBeyond) {
    struct Case {
        float distance;
        bool pinned;
    };
    for (Case c : {Case{179.0f, false}, Case{180.0f, false}, Case{180.5f, true}}) {
        marker->setLocalPosition({0.0f, 50.0f, 0.0f});
        forms[0]->setPosition({0.0f, 180.0f - c.distance, 0.0f});
        ASSERT_EQ(distance(forms[0]->position(), marker->position()), c.distance);
        world().frame(kFrame);
        if (c.pinned) {
            // Seen from Cam0 the marker is above the view (y > 1) and 300 deep: both clamp to 1,
            // so it stands one unit in front of Cam0 at the top edge of its view.
            EXPECT_TRUE(near(marker->position(), {0.0f, kTan30, -299.0f})) << "distance " << c.distance;
        } else {
            EXPECT_TRUE(near(marker->localPosition(), {0.0f, 46.0f, 0.0f})) << "distance " << c.distance;
        }
    }
}

TEST_F(OFFSCreenTest, UsesTheCameraAndFormOfTheCurrentFormNumber) {
    MainmenuScript::MorvikINT = 1;
    forms[0]->setPosition({0.0f, 170.0f, 0.0f});  // the lion is near, but the robot is the form now
    world().frame(kFrame);
    EXPECT_TRUE(offscreen->PlayerQuad == Ref<Object>(forms[1]));
    // Seen from Cam1 (looking along +X) the marker is 300 deep, 180 up, centred across.
    EXPECT_TRUE(near(marker->position(), {-299.0f, kTan30, 0.0f}));
    const Vec3 v = cams[1]->worldToViewportPoint(marker->position());
    EXPECT_TRUE(near(v, {0.5f, 1.0f, 1.0f}));
}

TEST_F(OFFSCreenTest, StaysPinnedWhileFarAndReturnsWhenThePlayerComesNearThePinnedPlace) {
    forms[0]->setPosition({0.0f, -10.0f, 0.0f});
    frames(1);
    const Vec3 pinned = marker->position();
    frames(5);
    EXPECT_TRUE(near(marker->position(), pinned));

    // The distance is measured from the pinned place, not from the tower.
    forms[0]->setPosition({0.0f, 0.0f, -200.0f});
    frames(1);
    EXPECT_TRUE(near(marker->localPosition(), {0.0f, 46.0f, 0.0f}));
}

TEST_F(OFFSCreenTest, AMarkerBehindTheCameraIsPinnedAtItsEyeAndStaysThere) {
    marker->setPosition({0.0f, 180.0f, -400.0f});  // 100 units behind Cam0
    frames(1);
    EXPECT_TRUE(near(marker->position(), {0.0f, 0.0f, -300.0f}));
    // At the eye the projection has no direction; the marker must stay put, not fly off.
    frames(3);
    const Vec3 p = marker->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(near(p, {0.0f, 0.0f, -300.0f}));
}

TEST_F(OFFSCreenTest, AMissingCameraOrFormEntryLeavesTheMarkerWhereItIs) {
    offscreen->cam = {cams[0]};  // no camera for the car
    MainmenuScript::MorvikINT = 2;
    frames(2);
    EXPECT_TRUE(near(marker->localPosition(), {0.0f, 50.0f, 0.0f}));

    offscreen->target = {forms[0]};
    forms[2]->setPosition({0.0f, 170.0f, 0.0f});
    frames(2);
    EXPECT_TRUE(near(marker->localPosition(), {0.0f, 50.0f, 0.0f}));
}

}  // namespace
}  // namespace mc::test
