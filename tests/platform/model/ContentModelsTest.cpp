// The models in content/models: they load, carry the clips and parts the game plays by name, and
// their motion is plausible (feet on the ground, legs in opposite phase, the dead lying down).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/model/ModelLibrary.h"
#include "platform/model/ModelLoader.h"
#include "platform/model/Pose.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// Loads the shipped models and measures their poses in numbers instead of pictures. Most tests
// follow one path: model() fetches a model by name, poseAt() samples a clip at a time in seconds,
// and matricesAt() or poseBounds() turns the pose into model-space matrices or a bounding box.
// Poses and matrices are indexed like Model::parts, so an index from findPart() fits them all. The
// tables of names, clips and lengths inside the tests are the contract that a changed model has to
// meet. The library is a function-local static, built on first use and shared by the tests.
ModelLibrary& library() {
    static ModelLibrary lib(MC_CONTENT_DIR);
    return lib;
}

// A model that fails to load is reported without stopping the test; the caller then gets an empty
// model and its own lookups fail in turn.
const Model& model(const std::string& name) {
    const Result<Model>& r = library().get(name);
    if (!r.ok()) ADD_FAILURE() << r.error().describe();
    // Static, because a reference to it is returned and has to outlive the call.
    static const Model kEmpty;
    return r.ok() ? r.value() : kEmpty;
}

// `t` is in seconds, not a fraction of the clip, so callers multiply by the clip's length. A
// missing clip is reported but does not end the calling test.
Pose poseAt(const Model& m, const std::string& clip, float t) {
    Pose p;
    EXPECT_TRUE(samplePose(m, clip, t, p)) << m.file << " has no clip " << clip;
    return p;
}

std::vector<PartMatrices> matricesAt(const Model& m, const Pose& p) {
    std::vector<PartMatrices> out;
    poseMatrices(m, p, out);
    return out;
}

TEST(ContentModels, EveryModelFileLoads) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MC_CONTENT_DIR) / "models")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        // Reads each file directly instead of through library(), so models that no other test
        // names are covered too.
        auto r = loadModel(entry.path().string());
        EXPECT_TRUE(r.ok()) << r.error().describe();
    }
    EXPECT_GE(count, 5);
}

// Clips and parts that have to exist under exactly these names; case matters, as the robot has
// both "kick" and "Kick".
struct Required {
    std::string model;
    std::vector<std::string> clips;
    std::vector<std::string> parts;
};

// Used by the name check and by the loop check, so a model added here gets both.
const std::vector<Required>& required() {
    static const std::vector<Required> kTable = {
        {"lion",
         {"idle", "walk", "run", "Jump", "Attack01", "Attack02", "run2", "wingswalk", "fly", "eat"},
         {"Root", "Body", "Head", "Jaw", "Tail", "LegFL", "LegFR", "LegRL", "LegRR", "Wings", "WingL",
          "WingR"}},
        {"robot",
         {"idle", "stunt", "jumpup", "jumpdown", "kick", "grabthrow", "shootidle", "shootwalk", "shoteer",
          "run", "Punch", "Kick", "death", "walk", "eat"},
         {"Root", "Hips", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR", "Gun"}},
        {"car", {"idle", "drive"}, {"Body", "Cabin", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"enemy_robot", {"idle", "run", "death", "shoott"}, {"Root", "Hips", "LegL", "LegR"}},
        {"civilian", {"idle", "walk", "die", "shoott"}, {"Root", "Hips", "LegL", "LegR"}},
    };
    return kTable;
}

TEST(ContentModels, CarryEveryClipAndPartPlayedByName) {
    for (const Required& r : required()) {
        const Model& m = model(r.model);
        for (const std::string& c : r.clips)
            EXPECT_NE(m.findClip(c), nullptr) << r.model << " lacks clip " << c;
        // findPart() gives an index, and a negative one means there is no such part.
        for (const std::string& p : r.parts) EXPECT_GE(m.findPart(p), 0) << r.model << " lacks part " << p;
    }
}

// The allowed range of a clip's length in seconds. Equal `min` and `max` pin the length: "kick" at
// 2.0 and 2.0 passes from 1.9999 to 2.0001 because of the small slack in the test.
struct LengthRule {
    std::string model;
    std::string clip;
    float min;
    float max;
    bool loop;
};

TEST(ContentModels, ClipLengthsFitTheMovesThatWaitForThem) {
    const std::vector<LengthRule> rules = {
        {"lion", "walk", 0.8f, 1.0f, true},          {"lion", "run", 0.8f, 1.0f, true},
        {"lion", "Jump", 0.9f, 1.1f, false},         {"lion", "Attack01", 2.4f, 2.4f, false},
        {"lion", "Attack02", 1.5f, 1.5f, false},     {"lion", "run2", 0.8f, 1.0f, true},
        {"lion", "wingswalk", 0.3f, 1.0f, true},     {"robot", "walk", 0.8f, 1.0f, true},
        {"robot", "run", 0.8f, 1.0f, true},          {"robot", "shootwalk", 0.8f, 1.0f, true},
        {"robot", "death", 1.3f, 1.7f, false},       {"robot", "stunt", 1.0f, 1.0f, false},
        {"robot", "kick", 2.0f, 2.0f, false},        {"robot", "grabthrow", 1.2f, 2.0f, false},
        {"car", "drive", 0.2f, 1.0f, true},          {"enemy_robot", "run", 0.8f, 1.0f, true},
        {"enemy_robot", "death", 1.3f, 1.7f, false}, {"civilian", "walk", 0.8f, 1.0f, true},
        {"civilian", "die", 1.3f, 1.7f, false},
    };
    for (const LengthRule& r : rules) {
        const Clip* c = model(r.model).findClip(r.clip);
        // Fatal, since the lines below read through the pointer.
        ASSERT_NE(c, nullptr) << r.model << " " << r.clip;
        EXPECT_GE(c->length, r.min - 1e-4f) << r.model << " " << r.clip;
        EXPECT_LE(c->length, r.max + 1e-4f) << r.model << " " << r.clip;
        EXPECT_EQ(c->loop, r.loop) << r.model << " " << r.clip;
    }
}

TEST(ContentModels, LoopingClipsEndWhereTheyStart) {
    for (const Required& r : required()) {
        const Model& m = model(r.model);
        for (const Clip& c : m.clips) {
            if (!c.loop) continue;
            for (const PartTrack& t : c.tracks) {
                const char* part = m.parts[static_cast<std::size_t>(t.part)].name.c_str();
                // A track may hold only positions or only rotations, and front() on an empty list
                // is undefined.
                if (!t.position.empty()) {
                    EXPECT_LT(glm::length(t.position.front().value - t.position.back().value), 1e-3f)
                        << r.model << " " << c.name << " " << part;
                }
                if (!t.rotation.empty()) {
                    // A quaternion and its negative are the same rotation, hence the absolute
                    // value. 0.9999 is the cosine of half the angle between the two, so first and
                    // last key may differ by about 1.6 degrees.
                    EXPECT_GT(std::abs(glm::dot(t.rotation.front().value, t.rotation.back().value)), 0.9999f)
                        << r.model << " " << c.name << " " << part;
                }
            }
        }
    }
}

TEST(ContentModels, MovesThatHandBackToIdleEndInTheRestPose) {
    // The closing sequences play "idle" when a move ends; a move that ended elsewhere would jump.
    const std::vector<std::pair<std::string, std::string>> moves = {
        {"lion", "Jump"},   {"lion", "Attack01"},  {"lion", "Attack02"},
        {"robot", "stunt"}, {"robot", "jumpdown"}, {"robot", "kick"},
        {"robot", "Kick"},  {"robot", "Punch"},    {"robot", "grabthrow"},
    };
    for (const auto& [name, clip] : moves) {
        const Model& m = model(name);
        const Pose rest = restPose(m);
        // Sampled at the full length, the last moment of the clip. Every part is compared, whether
        // or not the clip has a track for it.
        const Pose end = poseAt(m, clip, m.clipLength(clip));
        for (std::size_t i = 0; i < m.parts.size(); ++i) {
            EXPECT_LT(glm::length(end[i].position - rest[i].position), 1e-3f)
                << name << " " << clip << " " << m.parts[i].name;
            EXPECT_GT(std::abs(glm::dot(end[i].rotation, rest[i].rotation)), 0.9999f)
                << name << " " << clip << " " << m.parts[i].name;
        }
    }
}

TEST(ContentModels, StandOnTheGroundAtRestAndWhileMoving) {
    const std::map<std::string, std::vector<std::string>> moving = {
        {"lion", {"idle", "walk", "run", "eat"}},
        {"robot", {"idle", "walk", "run", "shootidle", "shootwalk", "Punch"}},
        {"car", {"idle", "drive"}},
        {"enemy_robot", {"idle", "run", "shoott"}},
        {"civilian", {"idle", "walk", "shoott"}},
    };
    for (const auto& [name, clips] : moving) {
        const Model& m = model(name);
        // The lowest point of the whole model, whichever part it belongs to, has to touch y = 0.
        const Bounds rest = poseBounds(m, restPose(m));
        EXPECT_NEAR(rest.min.y, 0.0f, 0.01f) << name << " at rest";
        for (const std::string& clip : clips) {
            const float length = m.clipLength(clip);
            // Seventeen samples with both ends included; a clip of 0.8 s is looked at every 0.05
            // s.
            for (int i = 0; i <= 16; ++i) {
                const Bounds b = poseBounds(m, poseAt(m, clip, length * static_cast<float>(i) / 16.0f));
                // The lowest point may dip 0.06 below the ground and rise just under 0.12 above
                // it, which leaves room for the small bob of a step.
                EXPECT_GT(b.min.y, -0.06f) << name << " " << clip << " sinks into the ground at step " << i;
                EXPECT_LT(b.min.y, 0.12f) << name << " " << clip << " floats at step " << i;
            }
        }
    }
}

TEST(ContentModels, TheDeadEndLyingOnTheGround) {
    const std::vector<std::pair<std::string, std::string>> deaths = {
        {"robot", "death"}, {"enemy_robot", "death"}, {"civilian", "die"}};
    for (const auto& [name, clip] : deaths) {
        const Model& m = model(name);
        // The height at rest is the measure: a figure 1.8 tall has to end below 0.9.
        const float standing = poseBounds(m, restPose(m)).max.y;
        const Bounds lying = poseBounds(m, poseAt(m, clip, m.clipLength(clip)));
        EXPECT_LT(lying.max.y, 0.5f * standing) << name << " is still upright";
        EXPECT_GT(lying.min.y, -0.06f) << name << " lies under the ground";
        EXPECT_LT(lying.min.y, 0.06f) << name << " hovers over the ground";
    }
}

// How far forward (+Z) the end of a leg hanging from `part` swings, in model space.
float legForward(const Model& m, const Pose& pose, const std::string& part) {
    const auto mats = matricesAt(m, pose);
    // The callers name parts that exist; a negative index would turn into a huge one in this cast.
    const Mat4& node = mats[static_cast<std::size_t>(m.findPart(part))].node;
    // With w = 0 only the direction is transformed, so where the leg is attached plays no part. A
    // leg hanging straight down gives 0, and one swung forward by 30 degrees gives 0.5.
    return Vec3(node * Vec4(0, -1, 0, 0)).z;
}

TEST(ContentModels, LegsSwingInOppositePhase) {
    struct Pair {
        std::string model, clip, a, b;
    };
    const std::vector<Pair> pairs = {
        {"lion", "walk", "LegFL", "LegFR"},     {"lion", "walk", "LegRL", "LegRR"},
        {"lion", "walk", "LegFL", "LegRL"},     {"lion", "run", "LegFL", "LegRL"},
        {"robot", "walk", "LegL", "LegR"},      {"robot", "run", "LegL", "LegR"},
        {"robot", "shootwalk", "LegL", "LegR"}, {"robot", "walk", "ArmL", "LegL"},
        {"enemy_robot", "run", "LegL", "LegR"}, {"civilian", "walk", "LegL", "LegR"},
        {"civilian", "walk", "ArmL", "LegL"},
    };
    for (const Pair& p : pairs) {
        const Model& m = model(p.model);
        const float length = m.clipLength(p.clip);
        // A quarter and three quarters of the way through the cycle, where the swing has to be
        // wide; a moment when the legs pass each other would give values near zero.
        for (float phase : {0.25f, 0.75f}) {
            const Pose pose = poseAt(m, p.clip, length * phase);
            const float a = legForward(m, pose, p.a);
            const float b = legForward(m, pose, p.b);
            // The product is negative only if one limb points forward and the other back.
            EXPECT_LT(a * b, 0.0f) << p.model << " " << p.clip << ": " << p.a << " and " << p.b
                                   << " swing together";
            // Opposite signs alone would accept a tiny twitch: 0.2 and -0.2 differ by 0.4 and
            // pass, 0.1 and -0.1 differ by 0.2 and fail.
            EXPECT_GT(std::abs(a - b), 0.3f)
                << p.model << " " << p.clip << ": " << p.a << " and " << p.b << " hardly swing";
        }
    }
}

TEST(ContentModels, TheLionRoarsWithItsHeadUpAndItsMouthOpen) {
    const Model& m = model("lion");
    const Pose rest = restPose(m);
    const auto restMats = matricesAt(m, rest);
    const std::size_t head = static_cast<std::size_t>(m.findPart("Head"));
    const std::size_t jaw = static_cast<std::size_t>(m.findPart("Jaw"));
    for (const char* roar : {"Attack01", "Attack02"}) {
        // The roar is judged at the middle of the clip.
        const Pose p = poseAt(m, roar, 0.5f * m.clipLength(roar));
        const auto mats = matricesAt(m, p);
        // The height of the head's forward direction. Comparing it with the rest pose allows for a
        // head that does not look level to begin with.
        const float restLook = Vec3(restMats[head].node * Vec4(kForward, 0)).y;
        EXPECT_GT(Vec3(mats[head].node * Vec4(kForward, 0)).y, restLook + 0.1f)
            << roar << ": the head is not raised";
        // Undoing the rest rotation leaves only the jaw's own opening, whose angle is measured
        // whatever its axis.
        const float open = glm::degrees(glm::angle(glm::inverse(rest[jaw].rotation) * p[jaw].rotation));
        EXPECT_GT(open, 25.0f) << roar << ": the mouth is not open";
        const Pose end = poseAt(m, roar, m.clipLength(roar));
        // Looser than the rest pose check above: 0.999 lets the jaw be about 5 degrees off.
        EXPECT_GT(std::abs(glm::dot(end[jaw].rotation, rest[jaw].rotation)), 0.999f)
            << roar << " ends with the mouth open";
    }
}

TEST(ContentModels, TheLionsWingsFlapUnderOnePartThatHidesThem) {
    const Model& m = model("lion");
    const int wings = m.findPart("Wings");
    ASSERT_GE(wings, 0);
    EXPECT_TRUE(m.isBelow(m.findPart("WingL"), wings));
    EXPECT_TRUE(m.isBelow(m.findPart("WingR"), wings));
    const Clip& flap = *m.findClip("wingswalk");
    // The clip may move nothing outside the wings, so it has no track that would disturb the body
    // or the legs.
    for (const PartTrack& t : flap.tracks)
        EXPECT_TRUE(m.isBelow(t.part, wings))
            << "wingswalk moves " << m.parts[static_cast<std::size_t>(t.part)].name;
    // Both wings rise and fall together, mirrored.
    const std::size_t left = static_cast<std::size_t>(m.findPart("WingL"));
    const std::size_t right = static_cast<std::size_t>(m.findPart("WingR"));
    // The clip starts with the wings up and has them down at half its length.
    const Pose up = poseAt(m, "wingswalk", 0.0f);
    const Pose down = poseAt(m, "wingswalk", 0.5f * flap.length);
    const auto tipY = [&](const Pose& p, std::size_t wing, float side) {
        // Follows a point one unit out from the wing's joint, along -X for the left wing and +X
        // for the right. Here w = 1, because the position counts and not just the direction.
        return Vec3(matricesAt(m, p)[wing].node * Vec4(side, 0, 0, 1)).y;
    };
    EXPECT_GT(tipY(up, left, -1.0f) - tipY(down, left, -1.0f), 0.5f);
    EXPECT_NEAR(tipY(up, left, -1.0f), tipY(up, right, 1.0f), 1e-3f);
    EXPECT_NEAR(tipY(down, left, -1.0f), tipY(down, right, 1.0f), 1e-3f);
}

TEST(ContentModels, TheLionLeavesTheGroundInItsJump) {
    const Model& m = model("lion");
    // Just past the middle of the jump, even the lowest point has to be clear of the ground by
    // 0.3.
    const Bounds top = poseBounds(m, poseAt(m, "Jump", 0.55f * m.clipLength("Jump")));
    EXPECT_GT(top.min.y, 0.3f);
    const Bounds landed = poseBounds(m, poseAt(m, "Jump", m.clipLength("Jump")));
    EXPECT_NEAR(landed.min.y, 0.0f, 0.01f);
}

TEST(ContentModels, TheRobotAimsItsRightArmGunForward) {
    const Model& m = model("robot");
    const int gun = m.findPart("Gun");
    ASSERT_GE(gun, 0);
    EXPECT_TRUE(m.isBelow(gun, m.findPart("ArmR")));
    for (const char* clip : {"shootidle", "shootwalk", "shoteer"}) {
        const auto mats = matricesAt(m, poseAt(m, clip, 0.0f));
        // The barrel runs along the gun's own -Y, like an arm that hangs down at rest. Normalizing
        // makes z the cosine of the angle to straight ahead, so 0.9 allows about 26 degrees.
        const Vec3 barrel =
            glm::normalize(Vec3(mats[static_cast<std::size_t>(gun)].node * Vec4(0, -1, 0, 0)));
        EXPECT_GT(barrel.z, 0.9f) << clip << ": the gun does not point forward";
        // The gun's origin has to lie on the +X side, the side of the right arm.
        EXPECT_GT(Vec3(mats[static_cast<std::size_t>(gun)].node * Vec4(0, 0, 0, 1)).x, 0.0f) << clip;
    }
}

TEST(ContentModels, CiviliansInOtherColoursMoveLikeTheCivilian) {
    const Model& person = model("civilian");
    for (const char* name : {"civilian_2", "civilian_3", "civilian_4"}) {
        const Model& other = model(name);
        // The sizes are checked first, as the loop indexes both lists with the same number.
        ASSERT_EQ(other.parts.size(), person.parts.size()) << name;
        int recoloured = 0;
        for (std::size_t i = 0; i < person.parts.size(); ++i) {
            EXPECT_EQ(other.parts[i].name, person.parts[i].name) << name;
            // Parents are stored as indices, so they agree only if the parts come in the same
            // order as well.
            EXPECT_EQ(other.parts[i].parent, person.parts[i].parent) << name;
            if (other.parts[i].color != person.parts[i].color) ++recoloured;
        }
        // The count is of parts whose colour differs; a few changed parts would not be enough to
        // tell the figures apart.
        EXPECT_GE(recoloured, 5) << name << " looks like the civilian";
        ASSERT_EQ(other.clips.size(), person.clips.size()) << name;
        for (std::size_t i = 0; i < person.clips.size(); ++i) {
            EXPECT_EQ(other.clips[i].name, person.clips[i].name) << name;
            EXPECT_EQ(other.clips[i].length, person.clips[i].length) << name;
        }
    }
}

TEST(ContentModels, TheCarsWheelsRollForwardWhenItDrives) {
    const Model& m = model("car");
    const Pose a = poseAt(m, "drive", 0.0f);
    // The step is short, so the wheel turns a little and the direction of the turn can be read
    // without ambiguity.
    const Pose b = poseAt(m, "drive", 0.02f);
    const auto ma = matricesAt(m, a);
    const auto mb = matricesAt(m, b);
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        const std::size_t w = static_cast<std::size_t>(m.findPart(wheel));
        const Vec3 centre = Vec3(ma[w].node * Vec4(0, 0, 0, 1));
        // Takes the point 0.3 above the axle and expresses it in the wheel's own space, so that
        // the later matrix shows where that same point of the wheel has gone.
        const Vec4 top = glm::inverse(ma[w].node) * Vec4(centre + Vec3(0, 0.3f, 0), 1);
        const Vec3 moved = Vec3(mb[w].node * top);
        // The top of a wheel rolling forward moves towards +Z. At a radius of 0.3, moving 0.01
        // takes a turn of about 2 degrees.
        EXPECT_GT(moved.z, centre.z + 0.01f) << wheel << " does not roll forward";
        // Turning about the axle keeps the point's distance; an off-centre axis would change it.
        EXPECT_NEAR(glm::length(moved - centre), 0.3f, 1e-3f) << wheel << " wobbles off its axle";
    }
}

}  // namespace
}  // namespace mc
