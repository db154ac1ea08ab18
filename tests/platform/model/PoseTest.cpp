/*
 * Checks how clips are turned into poses and poses into matrices and bounds. The fixture parses a
 * two-part model with three clips; tests sample a clip at a time, or lay one over an existing
 * pose, and compare the position and rotation of each part by its index. Clip time is first
 * clamped or wrapped, then the keys around it are interpolated, and channels without keys keep
 * what the pose already held. The last tests follow a pose on into part matrices and the box
 * around all shapes.
 */
#include "platform/model/Pose.h"

#include <gtest/gtest.h>

#include "platform/model/ModelLoader.h"

namespace mc {
namespace {

using nlohmann::json;

constexpr float kEps = 1e-4f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Opposite signs of a quaternion mean the same rotation, hence the absolute value.
void expectSameRotation(Quat a, Quat b) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << "rotations differ";
}

// "Arm" rests at (0, 1, 0) turned 10 degrees about Y; "Hand" hangs below it. "swing" moves and turns
// the arm, "lift" moves only the hand's position; "spin" is a looping turn in 90 degree keys.
class PoseTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on an empty model.
    void SetUp() override {
        auto r = parseModel(json::parse(R"({
            "parts": [
                {"name": "Arm", "primitive": "box", "position": [0, 1, 0], "rotation": [0, 10, 0], "scale": [2, 4, 2],
                 "children": [{"name": "Hand", "primitive": "sphere", "position": [0, -1, 0]}]}
            ],
            "clips": [
                {"name": "swing", "length": 2, "tracks": {"Arm": {
                    "position": [[0.5, [0, 1, 0]], [1.5, [2, 1, 4]]],
                    "rotation": [[0.5, [0, 0, 0]], [1.5, [0, 90, 0]]]}}},
                {"name": "lift", "length": 1, "loop": true, "tracks": {"Hand": {
                    "position": [[0, [0, -1, 0]], [0.5, [0, -0.5, 0]], [1, [0, -1, 0]]]}}},
                {"name": "spin", "length": 1, "loop": true, "tracks": {"Arm": {
                    "rotation": [[0, [0, 0, 0]], [0.25, [90, 0, 0]], [0.5, [180, 0, 0]], [0.75, [270, 0, 0]], [1, [360, 0, 0]]]}}}
            ]
        })"),
                            "pose.json");
        ASSERT_TRUE(r.ok()) << r.error().describe();
        // The parse result ends with this function, so the model is stored in the fixture, where
        // the clips and indices used by the tests stay valid.
        model_ = r.value();
        arm_ = static_cast<std::size_t>(model_.findPart("Arm"));
        hand_ = static_cast<std::size_t>(model_.findPart("Hand"));
    }
    // The pointer is not checked, so the name must be one of the clips defined above.
    const Clip& clip(const char* name) { return *model_.findClip(name); }
    // Starts from an empty pose, so samplePose has to size it and fill every part, including those
    // the clip does not move.
    Pose at(const char* name, float t) {
        Pose p;
        samplePose(model_, clip(name), t, p);
        return p;
    }

    Model model_;
    std::size_t arm_ = 0;
    std::size_t hand_ = 0;
};

// The keys lie at 0.5 and 1.5, so time 1 is halfway: x goes from 0 to 2 and gives 1, z from 0 to 4
// gives 2. Time 0.75 is a quarter of the way, which gives 0.5, 1 and 22.5 degrees.
TEST_F(PoseTest, HalfwayBetweenTwoKeysInterpolatesPositionAndRotation) {
    const Pose p = at("swing", 1.0f);
    expectNear(p[arm_].position, {1, 1, 2});
    expectSameRotation(p[arm_].rotation, eulerToQuat({0, 45, 0}));
    const Pose q = at("swing", 0.75f);
    expectNear(q[arm_].position, {0.5f, 1, 1});
    expectSameRotation(q[arm_].rotation, eulerToQuat({0, 22.5f, 0}));
}

TEST_F(PoseTest, BeforeTheFirstKeyAndAfterTheLastTheEndValuesHold) {
    const Pose start = at("swing", 0.0f);
    expectNear(start[arm_].position, {0, 1, 0});
    // Quat takes w first, so this is no rotation at all: the first key's value. The rest pose is
    // turned by 10 degrees and would fail here.
    expectSameRotation(start[arm_].rotation, Quat{1, 0, 0, 0});
    const Pose end = at("swing", 2.0f);
    expectNear(end[arm_].position, {2, 1, 4});
    expectSameRotation(end[arm_].rotation, eulerToQuat({0, 90, 0}));
}

TEST_F(PoseTest, PartsWithoutATrackKeepTheirRestPose) {
    const Pose p = at("swing", 1.0f);
    expectNear(p[hand_].position, {0, -1, 0});
    const Pose l = at("lift", 0.5f);
    expectNear(l[arm_].position, {0, 1, 0});
    expectSameRotation(l[arm_].rotation, eulerToQuat({0, 10, 0}));
}

// Time is held within 0 and the clip's length of 2, so 50 seconds in still shows the last key.
TEST_F(PoseTest, ANonLoopingClipClampsItsTime) {
    const Clip& c = clip("swing");
    EXPECT_FLOAT_EQ(clipTime(c, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(clipTime(c, -1.0f), 0.0f);
    expectNear(at("swing", 50.0f)[arm_].position, {2, 1, 4});
}

// Whole lengths are dropped, so 7.5 becomes 0.5, and a negative time counts back from the end, so
// -0.25 becomes 0.75. Exactly one length wraps to 0, which does not show in the motion because the
// first and last keys are equal.
TEST_F(PoseTest, ALoopingClipWrapsItsTime) {
    const Clip& c = clip("lift");
    EXPECT_NEAR(clipTime(c, 1.25f), 0.25f, kEps);
    EXPECT_NEAR(clipTime(c, 7.5f), 0.5f, kEps);
    EXPECT_NEAR(clipTime(c, -0.25f), 0.75f, kEps);
    EXPECT_NEAR(clipTime(c, 1.0f), 0.0f, kEps);
    expectNear(at("lift", 3.25f)[hand_].position, at("lift", 0.25f)[hand_].position);
    expectNear(at("lift", 1.0f)[hand_].position, {0, -1, 0});
}

TEST_F(PoseTest, KeysAQuarterTurnApartSpinOneWayAllAround) {
    // Each segment takes the shorter arc, so the turn goes on past 180 degrees without turning back.
    const Vec3 up{0, 1, 0};
    // These are the midpoints of the four segments, where a turn the wrong way would be furthest
    // off.
    for (float t : {0.125f, 0.375f, 0.625f, 0.875f}) {
        const Vec3 dir = at("spin", t)[arm_].rotation * up;
        const float angle = glm::degrees(std::atan2(dir.z, dir.y));
        // atan2 reports angles between -180 and 180, so the second half of the turn has to be
        // shifted: at 0.625 the arm has turned 225 degrees, which reads as -135.
        const float expected = t * 360.0f > 180.0f ? t * 360.0f - 360.0f : t * 360.0f;
        EXPECT_NEAR(angle, expected, 0.01f) << "at " << t;
    }
}

// The pose comes in already holding the swing, so this also shows that a failed lookup resets it
// to rest instead of leaving old values behind.
TEST_F(PoseTest, AnUnknownClipNameGivesTheRestPose) {
    Pose p = at("swing", 1.0f);
    EXPECT_FALSE(samplePose(model_, "Swing", 1.0f, p));
    expectNear(p[arm_].position, {0, 1, 0});
    expectSameRotation(p[arm_].rotation, eulerToQuat({0, 10, 0}));
    EXPECT_TRUE(samplePose(model_, "swing", 1.0f, p));
    expectNear(p[arm_].position, {1, 1, 2});
}

TEST_F(PoseTest, ApplyingASecondClipChangesOnlyTheChannelsItAnimates) {
    Pose p = at("swing", 1.0f);
    applyClip(model_, clip("lift"), 0.5f, p);
    expectNear(p[arm_].position, {1, 1, 2});
    expectNear(p[hand_].position, {0, -0.5f, 0});

    Pose half = at("swing", 1.0f);
    // The last argument is a weight between the pose so far and the clip: the hand is at -1, the
    // clip says -0.5, and half of each gives -0.75. A weight of 0 leaves the hand where it was.
    applyClip(model_, clip("lift"), 0.5f, half, 0.5f);
    expectNear(half[hand_].position, {0, -0.75f, 0});
    Pose none = at("swing", 1.0f);
    applyClip(model_, clip("lift"), 0.5f, none, 0.0f);
    expectNear(none[hand_].position, {0, -1, 0});
}

// A clip sampled with a kept cursor gives the bits of a fresh search at every time: played on in
// small and large steps, on a key, wrapping round, backwards, and before and after every key.
TEST_F(PoseTest, SamplingWithAKeptCursorMatchesAFreshSearchBitForBit) {
    for (const char* name : {"swing", "lift", "spin"}) {
        // One cursor serves all the times of a clip, so each sample begins from wherever the
        // previous one left it. A new clip gets a new cursor.
        ClipCursor cursor;
        const float times[] = {0.0f, 0.01f, 0.02f, 0.25f, 0.25f, 0.26f, 0.6f,  0.99f, 1.0f, 1.01f, 1.3f,
                               0.1f, 1.9f,  2.0f,  5.0f,  -1.0f, 0.5f,  0.51f, 1.49f, 1.5f, 1.51f, 0.0f};
        for (const float t : times) {
            // Both poses restart from rest at every time, so a difference can only come from the
            // way the keys were found.
            Pose fresh = restPose(model_);
            applyClip(model_, clip(name), t, fresh);
            Pose kept = restPose(model_);
            applyClip(model_, clip(name), t, kept, cursor);
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                // Exact comparison is meant here; a tolerance would hide a cursor that settled on
                // a neighbouring segment.
                EXPECT_EQ(kept[i].position, fresh[i].position) << name << " at " << t << ", part " << i;
                EXPECT_EQ(kept[i].rotation, fresh[i].rotation) << name << " at " << t << ", part " << i;
            }
        }
    }
}

TEST_F(PoseTest, ChildrenHangInTheUnscaledFrameOfTheirParent) {
    std::vector<PartMatrices> m;
    poseMatrices(model_, restPose(model_), m);
    // The arm is 4 high, but its size does not stretch the hand's offset.
    const Vec3 hand = Vec3(m[hand_].node * Vec4(0, 0, 0, 1));
    // The arm sits at y 1 and the hand hangs 1 below, giving 0. Had the arm's scale of 4 been
    // applied to the offset, the hand would be at -3.
    expectNear(hand, {0, 0, 0});
    // The shape matrix does include the part's size: the top of a unit box is at 0.5, so 0.5 * 4 +
    // 1 = 3.
    const Vec3 armTop = Vec3(m[arm_].shape * Vec4(0, 0.5f, 0, 1));
    expectNear(armTop, {0, 3, 0});
}

TEST_F(PoseTest, BoundsCoverEveryShapeInThePose) {
    const Bounds rest = poseBounds(model_, restPose(model_));
    ASSERT_FALSE(rest.empty);
    EXPECT_NEAR(rest.min.y, -1.0f, kEps);  // the arm's bottom; the hand sphere reaches only -0.5
    EXPECT_NEAR(rest.max.y, 3.0f, kEps);
    // At its last key the arm is centred at z 4 and is 2 deep, so the box should reach about 5.
    const Bounds moved = poseBounds(model_, at("swing", 2.0f));
    EXPECT_GT(moved.max.z, 4.9f);
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

// A box 0.8 wide turned by 45 degrees has its corner about 0.57 from the centre, while a wheel of
// that width never reaches past 0.4. Bounds taken from turned boxes would therefore be too large
// for all three shapes.
TEST(PoseBounds, RoundShapesKeepTheirSizeWhenTurned) {
    auto r = parseModel(nlohmann::json::parse(R"({"parts": [
        {"name": "Wheel", "primitive": "cylinder", "rotation": [45, 0, 90], "scale": [0.8, 0.1, 0.8]},
        {"name": "Ball", "primitive": "sphere", "position": [3, 1, 0], "rotation": [30, 60, 10]},
        {"name": "Pill", "primitive": "capsule", "position": [-3, 2, 0], "rotation": [0, 0, 90]}
    ]})"),
                        "round.json");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const Bounds b = poseBounds(r.value(), restPose(r.value()));
    EXPECT_NEAR(b.min.y, -0.4f, 1e-4f);  // the wheel's radius, not the corner of its box
    EXPECT_NEAR(b.max.y, 2.5f, 1e-4f);   // the lying pill's radius above its centre
    // The ball's centre at 3 plus its radius of 0.5, whatever its rotation.
    EXPECT_NEAR(b.max.x, 3.5f, 1e-4f);
    EXPECT_NEAR(b.min.x, -4.0f, 1e-4f);  // the pill lies along X: half its length of 2
    EXPECT_NEAR(b.min.z, -0.5f, 1e-4f);
}

}  // namespace
}  // namespace mc
