// The soft shadow under bodies: on the ground straight below, darkest while standing, fading as
// the body rises, over whatever lies below (never the body's own collider), and not for the city.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/WorldFixture.h"
#include "platform/draw/GroundShadowCaster.h"
#include "platform/draw/MeshRenderer.h"
#include "platform/draw/ModelRenderer.h"
#include "platform/draw/RenderListBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace mc {
namespace {

// A ground slab whose top is at y = 0, a model 2 tall and 1 wide, 3 long.
class GroundShadowTest : public test::WorldFixture {
  protected:
    // The process id in the folder name keeps test runs side by side from sharing files. The
    // ground is 1 thick and centred at -0.5, which puts its top at 0, and it reaches 20 from the
    // origin along X and Z.
    GroundShadowTest()
        : dir(std::filesystem::temp_directory_path() / ("mc-shadow-" + std::to_string(::getpid()))),
          models(dir.string()) {
        std::filesystem::create_directories(dir / "models");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a model is asked for. The box is 2 tall and centred at 1, so its
        // underside is at the object's own height.
        std::ofstream(dir / "models" / "slab.json") << R"({
  "parts": [{"name": "Root", "primitive": "none", "children": [
    {"name": "Body", "primitive": "box", "position": [0, 1, 0], "scale": [1, 2, 3]}
  ]}]
})";
        builder = std::make_unique<RenderListBuilder>(models);
        Object& ground = world.createObject("Ground");
        ground.setLocalPosition({0, -0.5f, 0});
        ground.setLocalScale({40, 1, 40});
        ground.add<MeshRenderer>();
        ground.add<BoxCollider>();
    }
    ~GroundShadowTest() override {
        // With an error code the removal does not throw on a failed delete, which would end the
        // program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A model standing at `at`, with a capsule collider of its own round its body.
    Object& body(Vec3 at) {
        Object& o = world.createObject("Slab");
        o.setLocalPosition(at);
        o.add<ModelRenderer>().model = "slab";
        auto& capsule = o.add<CapsuleCollider>();
        // Centre 1 and height 2 make the capsule span the model from 0 to 2, so a search straight
        // down from the body has this collider in its way.
        capsule.center = {0, 1, 0};
        capsule.height = 2.0f;
        capsule.radius = 0.5f;
        return o;
    }

    // A frame runs before the list is filled, so the world has taken up whatever the test just
    // moved or switched.
    RenderList build() {
        run(1);
        RenderList list;
        builder->build(world, list);
        return list;
    }

    // Members are initialised in this order and destroyed in reverse: models needs dir, and
    // builder is made from models.
    std::filesystem::path dir;
    ModelLibrary models;
    std::unique_ptr<RenderListBuilder> builder;
};

TEST_F(GroundShadowTest, StandingBodyHasItsDarkestShadowOnTheGroundSizedByItsExtent) {
    Object& o = body({3, 0, -2});
    o.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    const RenderList list = build();
    ASSERT_EQ(list.shadows.size(), 1u);  // the ground itself casts none
    const GroundShadow& s = list.shadows[0];
    EXPECT_NEAR(s.centre.x, 3.0f, 1e-4f);
    EXPECT_NEAR(s.centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(s.centre.z, -2.0f, 1e-4f);
    // The size stays in the body's own axes, width 1 then length 3, even though the body is
    // turned; only the direction in along carries the turn.
    EXPECT_NEAR(s.size.x, 1.0f * GroundShadowCaster::kSpread, 1e-4f);
    EXPECT_NEAR(s.size.y, 3.0f * GroundShadowCaster::kSpread, 1e-4f);
    // Turned a quarter about Y, its length lies along world +X.
    EXPECT_NEAR(s.along.x, 1.0f, 1e-4f);
    EXPECT_NEAR(s.along.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.darkness, GroundShadowCaster::kDarkness);
}

TEST_F(GroundShadowTest, RaisedBodyCastsOnTheGroundBelowFadingWithHeight) {
    Object& o = body({0, 0, 0});
    float last = 1.0f;
    for (float height : {0.0f, 1.0f, 3.0f, 6.0f, 9.5f}) {
        o.setLocalPosition({1, height, 1});
        const RenderList list = build();
        ASSERT_EQ(list.shadows.size(), 1u) << "at " << height;
        EXPECT_NEAR(list.shadows[0].centre.y, 0.0f, 1e-3f) << "at " << height;
        EXPECT_NEAR(list.shadows[0].centre.x, 1.0f, 1e-4f);
        // The standing body has no earlier value to compare with; its darkness becomes the first
        // one the raised bodies must stay below.
        if (height > 0.0f) {
            EXPECT_LT(list.shadows[0].darkness, last) << "at " << height;
        }
        EXPECT_GE(list.shadows[0].size.x, GroundShadowCaster::kSpread - 1e-4f) << "at " << height;
        last = list.shadows[0].darkness;
    }
    EXPECT_LT(last, 0.01f);
    // Past the fade height the shadow is left out of the list altogether, not listed with a
    // darkness of 0.
    o.setLocalPosition({1, GroundShadowCaster::kFadeHeight + 0.5f, 1});
    EXPECT_TRUE(build().shadows.empty());
    // Coming back down over the same spot finds the ground again.
    o.setLocalPosition({1, 0.5f, 1});
    ASSERT_EQ(build().shadows.size(), 1u);
}

TEST_F(GroundShadowTest, BodyOverACrateCastsOnTheCrateAndMovedOffItOnTheGround) {
    Object& crate = world.createObject("Crate");
    crate.setLocalPosition({0, 0.5f, 0});
    crate.add<MeshRenderer>();
    crate.add<BoxCollider>();
    Object& o = body({0, 2, 0});
    RenderList list = build();
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].centre.y, 1.0f, 1e-3f);
    // The crate's top is at 1, so the gap below the body is 1. The bound is the darkness for a gap
    // of 2, the body's height over the ground, so a fade measured from the ground would sit at the
    // very edge of this check.
    EXPECT_GT(list.shadows[0].darkness, GroundShadowCaster::faded({}, {}, {}, 2.0f).darkness - 1e-4f);
    o.setLocalPosition({4, 2, 0});
    list = build();
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].centre.y, 0.0f, 1e-3f);
}

TEST_F(GroundShadowTest, ShadowCanBeTurnedOffAndScaled) {
    Object& o = body({0, 0, 0});
    auto& r = *o.get<ModelRenderer>();
    r.shadowScale = 1.5f;
    RenderList list = build();
    ASSERT_EQ(list.shadows.size(), 1u);
    // The model's length of 3 times 1.5 is 4.5, before the usual spread.
    EXPECT_NEAR(list.shadows[0].size.y, 4.5f * GroundShadowCaster::kSpread, 1e-4f);
    r.shadow = false;
    EXPECT_TRUE(build().shadows.empty());
}

TEST_F(GroundShadowTest, OnlyMeshesMovedByPhysicsCastOne) {
    Object& wall = world.createObject("Wall");
    wall.setLocalPosition({5, 2, 0});
    wall.add<MeshRenderer>();
    wall.add<BoxCollider>();
    Object& crate = world.createObject("Crate");
    crate.setLocalPosition({-5, 3, 0});
    crate.add<MeshRenderer>();
    crate.add<BoxCollider>();
    // The wall has no rigid body and the crate has a kinematic one; neither counts as moved by
    // physics, so both stay without a shadow.
    crate.add<RigidBody>().isKinematic = true;
    EXPECT_TRUE(build().shadows.empty());
    crate.get<RigidBody>()->setKinematic(false);
    const RenderList list = build();
    ASSERT_EQ(list.shadows.size(), 1u);
    // The crate is now free to fall during the frame that build runs, so its place is checked
    // loosely and its darkness not at all.
    EXPECT_NEAR(list.shadows[0].centre.x, -5.0f, 0.05f);
    EXPECT_NEAR(list.shadows[0].centre.y, 0.0f, 1e-3f);
    // A bullet's mesh turns its shadow off.
    crate.get<MeshRenderer>()->shadow = false;
    EXPECT_TRUE(build().shadows.empty());
}

TEST(GroundShadowFade, DarkestOnTheGroundGoneAtTheFadeHeight) {
    const GroundShadow ground = GroundShadowCaster::faded({1, 2, 3}, {1, 2}, {0, 1}, 0.0f);
    EXPECT_FLOAT_EQ(ground.darkness, GroundShadowCaster::kDarkness);
    EXPECT_EQ(ground.size, Vec2(1, 2));
    const GroundShadow half =
        GroundShadowCaster::faded({1, 2, 3}, {1, 2}, {0, 1}, 0.5f * GroundShadowCaster::kFadeHeight);
    // Only the direction of the change is checked, so the exact curve of the fade can be altered
    // without touching this test.
    EXPECT_GT(half.darkness, 0.0f);
    EXPECT_LT(half.darkness, ground.darkness);
    EXPECT_GT(half.size.x, 1.0f);  // a higher body's shadow spreads
    EXPECT_FLOAT_EQ(GroundShadowCaster::faded({}, {1, 1}, {0, 1}, GroundShadowCaster::kFadeHeight).darkness,
                    0.0f);
}

}  // namespace
}  // namespace mc
