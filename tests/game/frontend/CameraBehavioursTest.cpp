// The circling and follow cameras, the look-at and position-copy helpers, and LookAtt.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/CameraClass.h"
#include "game/frontend/CameraFollow.h"
#include "game/frontend/Folz.h"
#include "game/frontend/Lohh.h"
#include "game/frontend/LookAtt.h"
#include "game/frontend/PresentationFixture.h"
#include "platform/core/Reflection.h"

namespace mc::test {
namespace {

using game::CameraClass;
using game::CameraFollow;
using game::Folz;
using game::Lohh;
using game::LookAtt;
using game::MainmenuScript;

float squaredDistance(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

/// True when `o` looks straight at `p` (its forward axis points at it).
::testing::AssertionResult facing(const Object& o, Vec3 p) {
    return near(o.forward(), glm::normalize(p - o.position()), 1e-4f);
}

// A behaviour that walks its object by `step` in every frame update.
class Walker : public Behaviour {
public:
    static void describe(ClassBuilder<Walker>&) {}
    void onUpdate() override { object().translate(step, Space::World); }
    Vec3 step{1.0f, 0.0f, 0.5f};
};

using CameraClassTest = PresentationFixture;

TEST_F(CameraClassTest, StartsBesideTheTargetAndWidensByTheSquareOfEachSideStep) {
    Object& target = make("Target", {3.0f, 0.0f, 5.0f});
    Object& cam = make("Camera");
    cam.add<CameraClass>().target = {&target};

    frames(1);
    // Placed at the target + (7, 2, 0), then one side step of 10 × 1/60 along its right axis.
    const float step = 10.0f * kFrame;
    EXPECT_NEAR(squaredDistance(cam.position(), target.position()), 53.0f + step * step, 1e-3f);
    EXPECT_NEAR(cam.position().y, 2.0f, 1e-5f);  // the side step stays level with the start height

    for (int n = 2; n <= 600; ++n) {
        world().frame(kFrame);
        if (n % 100 != 0) continue;
        EXPECT_NEAR(squaredDistance(cam.position(), target.position()), 53.0f + n * step * step, 1e-2f)
            << "after " << n << " frames";
    }
    frames(3000);  // a minute in all
    EXPECT_NEAR(distance(cam.position(), target.position()), std::sqrt(153.0f), 0.02f);
}

TEST_F(CameraClassTest, ReaimsAtAMovingTargetWithoutFollowingIt) {
    Object& target = make("Target");
    Object& cam = make("Camera");
    cam.add<CameraClass>().target = {&target};
    frames(10);

    const Vec3 before = cam.position();
    target.setPosition({0.0f, 0.0f, 100.0f});  // the target jumps far away
    world().frame(kFrame);

    // It turned towards the new place, then took one side step along its own right axis only.
    EXPECT_TRUE(near(cam.forward(), glm::normalize(target.position() - before)));
    const Vec3 moved = cam.position() - before;
    EXPECT_NEAR(glm::length(moved), 10.0f * kFrame, 1e-4f);
    EXPECT_TRUE(near(glm::normalize(moved), cam.right()));
}

TEST_F(CameraClassTest, WithoutATargetItStaysWhereItIs) {
    Object& cam = make("Camera", {1.0f, 2.0f, 3.0f});
    cam.add<CameraClass>();  // no target entry at all
    Object& gone = make("Gone");
    Object& cam2 = make("Camera2", {4.0f, 5.0f, 6.0f});
    cam2.setActive(false);
    cam2.add<CameraClass>().target = {&gone};
    world().destroy(gone);
    frames(1);  // removals happen at the end of a frame

    cam2.setActive(true);
    frames(5);
    EXPECT_TRUE(near(cam.position(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(near(cam2.position(), {4.0f, 5.0f, 6.0f}));
}

using CameraFollowTest = PresentationFixture;

TEST_F(CameraFollowTest, KeepsItsStartOffsetAndRotationAfterThePlayerMovedInTheSameFrame) {
    // The camera is created before the player's walker, so its frame update would run first.
    Object& cam = make("Camera", {0.0f, 5.0f, -10.0f});
    cam.setEulerAngles({20.0f, 30.0f, 0.0f});
    const Quat turned = cam.rotation();
    auto& follow = cam.add<CameraFollow>();
    TypeRegistry::global().add<Walker>("TestWalker");
    Object& player = make("Player", {1.0f, 0.0f, 2.0f});
    follow.player = &player;
    player.add<Walker>();

    frames(1);
    EXPECT_TRUE(near(cam.position(), player.position() + Vec3(-1.0f, 5.0f, -12.0f)));
    frames(9);
    EXPECT_TRUE(near(player.position(), {11.0f, 0.0f, 7.0f}));
    EXPECT_TRUE(near(cam.position(), player.position() + Vec3(-1.0f, 5.0f, -12.0f)));
    EXPECT_NEAR(std::abs(glm::dot(cam.rotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(CameraFollowTest, StaysWhenThePlayerIsGone) {
    Object& cam = make("Camera", {0.0f, 5.0f, -10.0f});
    Object& player = make("Player");
    cam.add<CameraFollow>().player = &player;
    frames(1);
    world().destroy(player);
    frames(3);
    EXPECT_TRUE(near(cam.position(), {0.0f, 5.0f, -10.0f}));
}

using LohhTest = PresentationFixture;

TEST_F(LohhTest, FacesItsTargetEveryFrame) {
    Object& target = make("Target", {10.0f, 0.0f, 0.0f});
    Object& o = make("Looker", {0.0f, 0.0f, 0.0f});
    o.add<Lohh>().target = &target;
    frames(1);
    EXPECT_TRUE(facing(o, target.position()));
    target.setPosition({-3.0f, 4.0f, -5.0f});
    frames(1);
    EXPECT_TRUE(facing(o, target.position()));
    EXPECT_NEAR(glm::dot(o.right(), kUp), 0.0f, 1e-5f);  // world up: it does not roll
}

using FolzTest = PresentationFixture;

TEST_F(FolzTest, CopiesTheWorldPositionUnderAMovedParentAndKeepsItsRotation) {
    Object& parent = make("Parent", {5.0f, 1.0f, 0.0f});
    parent.setEulerAngles({0.0f, 90.0f, 0.0f});
    parent.setLocalScale(Vec3(2.0f));
    Object& o = make("Follower", Vec3(0.0f), &parent);
    o.setLocalEulerAngles({0.0f, 0.0f, 15.0f});
    const Quat turned = o.rotation();
    Object& target = make("Target", {-2.0f, 3.0f, 8.0f});
    o.add<Folz>().Target = &target;

    frames(1);
    EXPECT_TRUE(near(o.position(), target.position()));
    EXPECT_NEAR(std::abs(glm::dot(o.rotation(), turned)), 1.0f, 1e-6f);
}

class LookAttTest : public PresentationFixture {
protected:
    // Three form objects in different directions from the origin.
    void SetUp() override {
        PresentationFixture::SetUp();
        forms = {&make("Lion", {10.0f, 0.0f, 0.0f}), &make("Robot", {0.0f, 0.0f, 10.0f}),
                 &make("Car", {-10.0f, 0.0f, 0.0f})};
    }
    LookAtt& looker(const std::string& name, Vec3 p = Vec3(0.0f)) {
        auto& l = make(name, p).add<LookAtt>();
        l.target = {forms[0], forms[1], forms[2]};
        return l;
    }
    std::vector<Object*> forms;
};

TEST_F(LookAttTest, FacesTheCurrentFormAndKeepsTheLastOneForAnUnknownFormNumber) {
    Object& o = looker("Enemy").object();
    struct Case {
        int form;
        int faced;
    };
    // 3, -1 and 99 are no form: the one faced before stays, and it is followed as it moves.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{2, 2}, Case{-1, 2}, Case{0, 0}, Case{99, 0}}) {
        MainmenuScript::MorvikINT = c.form;
        forms[c.faced]->translate({0.0f, 1.0f, 0.0f}, Space::World);
        frames(1);
        EXPECT_TRUE(facing(o, forms[c.faced]->position())) << "form number " << c.form;
        EXPECT_EQ(LookAtt::changer, c.faced);
    }
}

TEST_F(LookAttTest, EveryLookAttSharesTheFormInUse) {
    MainmenuScript::MorvikINT = 2;
    looker("First");
    frames(1);
    ASSERT_EQ(LookAtt::changer, 2);

    // A newcomer that starts while the form number is unknown takes the form the first one set.
    MainmenuScript::MorvikINT = 7;
    Object& second = looker("Second", {0.0f, 0.0f, -20.0f}).object();
    frames(1);
    EXPECT_TRUE(facing(second, forms[2]->position()));
}

TEST_F(LookAttTest, AMissingFormEntryLeavesTheRotationAsItWas) {
    Object& o = looker("Enemy").object();
    MainmenuScript::MorvikINT = 1;
    frames(1);
    world().destroy(*forms[2]);
    frames(1);  // removals happen at the end of a frame
    const Quat before = o.rotation();
    MainmenuScript::MorvikINT = 2;
    frames(2);
    EXPECT_NEAR(std::abs(glm::dot(o.rotation(), before)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace mc::test
