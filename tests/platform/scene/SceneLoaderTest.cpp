// Reading scene files: objects, hierarchy, every field kind, pieces with overrides, broken files.
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/scene/FieldProbe.h"
#include "platform/scene/SceneManager.h"

namespace mc::test {
namespace {

// Shared ground for tests that load scene files from the test data. The probe type is registered
// before anything is loaded, since a component whose class is unknown is a load error.
class SceneLoaderTest : public WorldFixture {
protected:
    SceneLoaderTest() {
        registerFieldProbe();
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a failure here is only recorded.
        const auto listed = world.scenes().loadList();
        EXPECT_TRUE(listed.ok()) << (listed.ok() ? "" : listed.error().describe());
    }
    // A fatal failure leaves this helper only; the calling test goes on with its next line.
    void loadNow(const std::string& name) {
        const auto r = world.scenes().loadNow(name);
        ASSERT_TRUE(r.ok()) << r.error().describe();
    }
    // For paths that must exist, since it hands out a reference. Where an object may be absent,
    // the tests ask world.findPath and compare with null.
    Object& at(const std::string& path) {
        Object* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The same rule holds here: both the object and the component must be there.
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).get<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

TEST_F(SceneLoaderTest, ObjectsHierarchyTagsLayersActiveFlagsAndPoses) {
    loadNow("kinds");
    ASSERT_EQ(world.roots().size(), 3u);
    Object& w = at("World");
    EXPECT_EQ(w.tag(), "Ground");
    EXPECT_EQ(w.layer(), 8);
    EXPECT_EQ(w.localPosition(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(w.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(w.localScale(), Vec3(2.0f));
    ASSERT_EQ(w.children().size(), 3u);
    // The inactive child still counts among the children and keeps its place as the first.
    EXPECT_EQ(w.child(0)->name(), "Hidden");
    EXPECT_EQ(w.child(0)->tag(), "Secret");
    EXPECT_FALSE(w.child(0)->activeSelf());
    EXPECT_TRUE(at("World/Bar").activeInHierarchy());
    EXPECT_EQ(world.findObject("Hidden"), nullptr);  // finding by name sees active objects only
    EXPECT_EQ(world.findObject("Bar"), &at("World/Bar"));
}

TEST_F(SceneLoaderTest, FieldValuesOfEveryKind) {
    loadNow("kinds");
    FieldProbe& p = component<FieldProbe>("Probe");
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.armed);
    EXPECT_EQ(p.word, "hello");
    EXPECT_EQ(p.size2, Vec2(4.0f, 5.0f));
    EXPECT_EQ(p.dir, Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(p.tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
    // The target is inactive, so references and paths reach objects that finding by name passes
    // over.
    EXPECT_EQ(p.target.get(), &at("World/Hidden"));
    // The reference leads to the Image component on the named object, not to the object.
    EXPECT_EQ(p.bar.get(), &component<Image>("World/Bar"));
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p.targets.size(), 3u);
    EXPECT_EQ(p.targets[0].get(), &at("World"));
    EXPECT_EQ(p.targets[1].get(), &at("World/Bar"));
    // An empty reference keeps its slot in the list, which is why the size above is 3.
    EXPECT_FALSE(p.targets[2]);
    ASSERT_EQ(p.bars.size(), 2u);
    EXPECT_EQ(p.bars[1].get(), &component<Image>("World/Bar2"));
    EXPECT_EQ(p.points, (std::vector<Vec3>{Vec3(1.0f), Vec3(2.0f)}));
    EXPECT_EQ(p.mode, FieldProbe::Mode::Fast);
    EXPECT_EQ(p.onHit.target.get(), &at("Probe"));
    EXPECT_EQ(p.onHit.method, "SetNumber");
    // The probe's number starts at 0 and is no registered field, so a 7 can only have arrived
    // through the bound call with its argument.
    world.call(p.onHit);
    EXPECT_EQ(p.number, 7);

    // "enabled": false switches the component off before it would be enabled.
    Recorder& r = component<Recorder>("Probe");
    EXPECT_FALSE(r.enabled());
    // Two frames give enable, start and update every chance to show up; a component that is
    // switched off gets its create and nothing more.
    run(2);
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"probe.create"}));
}

// The two bars end on the two limits of the range, 1 and 0, so both sides of the clamp are
// covered.
TEST_F(SceneLoaderTest, ImageFillAmountIsClampedAsItIsRead) {
    loadNow("kinds");
    EXPECT_FLOAT_EQ(component<Image>("World/Bar").fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(component<Image>("World/Bar2").fillAmount(), 0.0f);
    EXPECT_EQ(component<Image>("World/Bar").color, Color(1.0f, 0.0f, 0.0f, 1.0f));
}

// Both objects are copies of one piece. The pairs to compare are the words "piece" and "right",
// the counts 1 and 2 and the fill amounts 0.5 and 0.25: an override on one copy must not reach the
// other, and each copy's references must stay within that copy.
TEST_F(SceneLoaderTest, APiecePlacedTwiceResolvesItsReferencesFromEachRoot) {
    loadNow("pieced");
    Object& left = at("Left");
    Object& right = at("Right");
    EXPECT_EQ(left.localPosition(), Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());

    FieldProbe& l = component<FieldProbe>("Left");
    EXPECT_EQ(l.target.get(), &left);  // "." is the piece's root
    EXPECT_EQ(l.bar.get(), &component<Image>("Left/Bar"));
    ASSERT_EQ(l.targets.size(), 2u);
    EXPECT_EQ(l.targets[0].get(), &at("World"));  // a leading "/" reaches the scene's roots
    EXPECT_EQ(l.targets[1].get(), &at("Left/Bar"));
    EXPECT_EQ(l.word, "piece");
    EXPECT_EQ(l.count, 1);
    EXPECT_FLOAT_EQ(component<Image>("Left/Bar").fillAmount(), 0.5f);
    EXPECT_TRUE(at("Left/Bar").activeSelf());

    // The second copy with its overrides, written from the scene's roots.
    FieldProbe& r = component<FieldProbe>("Right");
    // The root reference is resolved anew for each copy; a value shared between copies would point
    // at Left here.
    EXPECT_EQ(r.target.get(), &right);
    EXPECT_EQ(r.word, "right");
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.bar.get(), &component<Image>("Right/Bar"));
    EXPECT_EQ(r.targets[1].get(), &at("Right/Bar"));
    EXPECT_FLOAT_EQ(component<Image>("Right/Bar").fillAmount(), 0.25f);
    EXPECT_FALSE(at("Right/Bar").activeSelf());
}

// Three levels meet here: the scene places a panel twice, and each panel places a badge. The
// badge's target has to end at the Bar of its own side.
TEST_F(SceneLoaderTest, APieceInsideAPieceResolvesFromTheRightRoots) {
    loadNow("pieced");
    for (const std::string side : {"Left", "Right"}) {
        // badge's own "Dot" was overridden by panel to panel's "Bar".
        FieldProbe& badge = component<FieldProbe>(side + "/Badge");
        EXPECT_EQ(badge.word, "badge");
        EXPECT_EQ(badge.target.get(), &at(side + "/Bar")) << side;
        // The override changed the reference only; the object it used to name is still there.
        EXPECT_NE(world.findPath(side + "/Badge/Dot"), nullptr);
    }
}

TEST_F(SceneLoaderTest, AnOverrideAddsObjectsInsideAPieceWrittenFromThePlacingFile) {
    loadNow("pieced");
    // World lies outside Right, so finding it shows that the path was not resolved from the
    // piece's root.
    FieldProbe& added = component<FieldProbe>("Right/Badge/Added");
    EXPECT_EQ(added.word, "added");
    EXPECT_EQ(added.target.get(), &at("World")) << "the path starts at the scene's roots, as the override's do";
    EXPECT_EQ(world.findPath("Left/Badge/Added"), nullptr) << "only the placement that asks gets it";
}

// One broken scene with the error it must give. File is compared by its ending, because the full
// path begins with the test data folder; object and field must match exactly, and the message only
// has to contain the given part.
struct BrokenCase {
    const char* scene;
    const char* file;    // the end of the file named in the error
    const char* object;  // the object path named
    const char* field;   // the field named
    const char* says;    // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.scene; }

// Each case runs through both tests below: 17 cases make 34 tests.
class BrokenScene : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, GivesAnErrorNamingFileObjectAndField) {
    const BrokenCase& c = GetParam();
    // A loader of its own returns the error as a value, where the scene manager's load only
    // answers false and writes to stderr.
    SceneLoader loader(world, testDataDir());
    const auto r = loader.load(c.scene);
    ASSERT_FALSE(r.ok());
    const DataError& e = r.error();
    EXPECT_TRUE(e.file.ends_with(c.file)) << e.describe();
    EXPECT_EQ(e.object, c.object) << e.describe();
    EXPECT_EQ(e.field, c.field) << e.describe();
    EXPECT_NE(e.message.find(c.says), std::string::npos) << e.describe();
}

TEST_P(BrokenScene, LeavesTheRunningSceneAsItIs) {
    const BrokenCase& c = GetParam();
    loadNow("alpha");
    run(1);
    // Remembered so that the check at the end can tell the same object from a new one with the
    // same name.
    Object* before = world.findPath("AlphaRoot");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(world.scenes().load(c.scene));
    // A scene whose file is broken still gives a handle, and the failure shows on it later. Null
    // is the answer for a name that cannot be found at all.
    const auto async = world.scenes().loadAsync(c.scene);
    ASSERT_NE(async, nullptr);
    run(5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_TRUE(async->isDone());
    // A failed load is also done, so code that waits for isDone does not wait for ever and has to
    // ask failed afterwards.
    EXPECT_TRUE(async->failed());
    EXPECT_EQ(world.scenes().activeName(), "alpha");
    EXPECT_EQ(world.findPath("AlphaRoot"), before);
    // One frame before the failed loads and five after them make six updates, so the running scene
    // missed none.
    EXPECT_EQ(Journal::count("alpha.update"), 6);
    EXPECT_EQ(Journal::count("alpha.destroy"), 0);
}

// The error names the file that holds the bad data. For broken_self and broken_in_piece that is
// the piece's file, with a path that starts at the piece's own root, such as "Cracked/Gauge".
// Unreadable JSON has no object or field to name, so both are empty. The scene names also become
// the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScene,
    ::testing::Values(
        BrokenCase{"broken_json", "scenes/broken_json.json", "", "", "not valid JSON"},
        BrokenCase{"broken_class", "scenes/broken_class.json", "Root/Child", "NoSuchClass", "unknown component"},
        BrokenCase{"broken_field", "scenes/broken_field.json", "Root/Child", "FieldProbe.nope", "unknown field"},
        BrokenCase{"broken_type", "scenes/broken_type.json", "Root/Child", "FieldProbe.count", "whole number"},
        BrokenCase{"broken_ref", "scenes/broken_ref.json", "Root/Child", "FieldProbe.target", "Root/Missing"},
        BrokenCase{"broken_component_ref", "scenes/broken_component_ref.json", "Root/Child", "FieldProbe.bar",
                   "has no Image"},
        BrokenCase{"broken_call", "scenes/broken_call.json", "Root/Child", "Button.onClick", "NoSuchOperation"},
        BrokenCase{"broken_key", "scenes/broken_key.json", "Root/Child", "colour", "unknown key"},
        BrokenCase{"broken_piece", "scenes/broken_piece.json", "Root/UI", "piece", "no_such_piece"},
        BrokenCase{"broken_piece_name", "scenes/broken_piece_name.json", "Root/UI", "piece", "not a piece name"},
        BrokenCase{"broken_self", "pieces/selfish.json", "Me/Again", "piece", "places itself"},
        BrokenCase{"broken_override", "scenes/broken_override.json", "Root/P/Bar", "Image.fill", "unknown field"},
        BrokenCase{"broken_in_piece", "pieces/cracked.json", "Cracked/Gauge", "Image.fillAmount", "a number"},
        BrokenCase{"broken_placement_key", "scenes/broken_placement_key.json", "Root/B", "overide", "unknown key"},
        BrokenCase{"broken_override_key", "scenes/broken_override_key.json", "Root/B/Dot", "actve", "unknown key"},
        BrokenCase{"broken_added_child", "scenes/broken_added_child.json", "Root/B/Dot/Extra", "FieldProbe.count",
                   "whole number"},
        BrokenCase{"broken_city", "scenes/broken_city.json", "Root/Town", "height", "lowest"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.scene); });

// Looks for the three parts one by one, so the wording and order of the line are free to change.
TEST_F(SceneLoaderTest, TheErrorLineNamesEverything) {
    SceneLoader loader(world, testDataDir());
    const std::string line = loader.load("broken_type").error().describe();
    EXPECT_NE(line.find("broken_type.json"), std::string::npos) << line;
    EXPECT_NE(line.find("Root/Child"), std::string::npos) << line;
    EXPECT_NE(line.find("FieldProbe.count"), std::string::npos) << line;
}

TEST_F(SceneLoaderTest, AMissingSceneFileIsAnErrorNamingIt) {
    SceneLoader loader(world, testDataDir());
    const auto r = loader.load("no_such_scene");
    ASSERT_FALSE(r.ok());
    // The error carries the path that was tried, built from the scene's name, though there is no
    // such file.
    EXPECT_TRUE(r.error().file.ends_with("scenes/no_such_scene.json"));
}

}  // namespace
}  // namespace mc::test
