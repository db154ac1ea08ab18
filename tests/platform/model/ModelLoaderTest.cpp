/*
 * Checks that JSON model text becomes a flat list of parts and clips, that broken text is refused
 * with an error pointing at the exact spot, and that loaded models are kept by name. Some tests
 * hand parsed JSON straight to parseModel; those about files write a temporary one and go through
 * loadModel, so failures in reading and JSON syntax are covered too. ModelLibrary sits on top and
 * is tested against a folder its fixture builds. Temporary names carry the process id, so tests
 * running at once do not overwrite each other's files.
 */
#include "platform/model/ModelLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/model/ModelLibrary.h"

namespace mc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void expectNear(Quat a, Quat b) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << "rotations differ";
}

// A pivot with a shaped child, a palette colour, a hidden part and one clip.
const char* kSmall = R"({
    "palette": {"gold": [0.9, 0.6, 0.2]},
    "parts": [
        {"name": "Root", "primitive": "none", "children": [
            {"name": "Leg", "primitive": "box", "position": [0, 1, 0], "rotation": [30, 0, 0],
             "scale": [0.2, 0.8, 0.2], "color": "gold", "children": [
                {"name": "Foot", "primitive": "sphere", "position": [0, -0.4, 0.1], "color": [1, 0, 0, 0.5]}
            ]},
            {"name": "Wing", "primitive": "plane", "visible": false}
        ]}
    ],
    "clips": [
        {"name": "walk", "length": 0.8, "loop": true, "tracks": {
            "Leg": {"rotation": [[0, [20, 0, 0]], [0.4, [-20, 0, 0]], [0.8, [20, 0, 0]]]}
        }}
    ]
})";

// A part's parent is an index into the same list, with -1 for a part at the top, so Root has to
// land at 0 ahead of everything below it.
TEST(ModelLoader, ReadsTheHierarchyParentsFirstWithDefaults) {
    auto r = parseModel(json::parse(kSmall), "small.json");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const Model& m = r.value();
    ASSERT_EQ(m.parts.size(), 4u);
    EXPECT_EQ(m.parts[0].name, "Root");
    EXPECT_FALSE(m.parts[0].primitive.has_value());
    EXPECT_EQ(m.parts[0].parent, -1);
    EXPECT_EQ(m.parts[m.findPart("Foot")].parent, m.findPart("Leg"));
    EXPECT_EQ(m.parts[m.findPart("Wing")].parent, 0);

    const ModelPart& leg = m.parts[m.findPart("Leg")];
    EXPECT_EQ(leg.primitive, Primitive::Box);
    EXPECT_EQ(leg.scale, Vec3(0.2f, 0.8f, 0.2f));
    // The palette entry has three numbers and its alpha becomes 1; Foot's own colour has four and
    // keeps its 0.5.
    EXPECT_EQ(leg.color, Color(0.9f, 0.6f, 0.2f, 1.0f));
    expectNear(leg.rotation, eulerToQuat({30, 0, 0}));

    const ModelPart& foot = m.parts[m.findPart("Foot")];
    EXPECT_EQ(foot.scale, Vec3(1.0f));
    EXPECT_EQ(foot.color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(foot.visible);
    EXPECT_FALSE(m.parts[m.findPart("Wing")].visible);
    // Foot reaches Root only through Leg, so looking at the direct parent alone would not pass
    // this.
    EXPECT_TRUE(m.isBelow(m.findPart("Foot"), 0));
    EXPECT_FALSE(m.isBelow(m.findPart("Foot"), m.findPart("Wing")));
}

TEST(ModelLoader, ClipLengthsAreReadableWithoutSampling) {
    auto r = parseModel(json::parse(kSmall), "small.json");
    ASSERT_TRUE(r.ok());
    EXPECT_FLOAT_EQ(r->clipLength("walk"), 0.8f);
    // An unknown name gives length 0 instead of an error. No loaded clip can have that length,
    // because the loader refuses a zero length.
    EXPECT_EQ(r->clipLength("Walk"), 0.0f) << "clip names are case-sensitive";
    ASSERT_NE(r->findClip("walk"), nullptr);
    EXPECT_TRUE(r->findClip("walk")->loop);
    EXPECT_EQ(r->findClip("walk")->tracks.size(), 1u);
}

// One row of the table of bad files. An error's object is a path of part names such as "Root/Leg",
// or "clips/walk" for a clip, and is empty when the fault belongs to the file as a whole.
struct BrokenCase {
    // Shown when a check fails and also turned into the test's name, so it must stay unique once
    // punctuation and spaces become underscores.
    const char* what;
    const char* text;    // the whole file
    const char* object;  // expected DataError::object
    const char* field;   // expected DataError::field
};

class BrokenModel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenModel, NamesFilePartAndField) {
    const BrokenCase& c = GetParam();
    // ctest runs cases in parallel processes: each needs a file of its own.
    const fs::path file = fs::path(::testing::TempDir()) / ("broken_model_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary that closes at the end of this statement, which puts the text on
    // disk before loadModel opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    auto r = loadModel(file.string());
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error().file, file.string());
    EXPECT_EQ(r.error().object, c.object) << r.error().describe();
    EXPECT_EQ(r.error().field, c.field) << r.error().describe();
    // The wording of the message is left open; only its presence is required.
    EXPECT_FALSE(r.error().message.empty());
}

// A valid parts list to paste between string literals, so that in the clip cases the clip is the
// only thing wrong. It has no outer braces: each user adds the opening "{" and closes the object
// after its clips.
#define PARTS \
    R"("parts": [{"name": "Root", "primitive": "none", "children": [{"name": "Leg", "primitive": "box"}]}])"

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenModel,
    ::testing::Values(
        BrokenCase{"not JSON", "{\"parts\": [", "", ""}, BrokenCase{"not an object", "[1, 2]", "", ""},
        BrokenCase{"no parts", R"({"clips": []})", "", "parts"},
        BrokenCase{
            "unknown primitive",
            R"({"parts": [{"name": "Root", "primitive": "none", "children": [{"name": "Leg", "primitive": "cube"}]}]})",
            "Root/Leg", "primitive"},
        BrokenCase{"misspelt field",
                   R"({"parts": [{"name": "Root", "primitive": "box", "postion": [0, 0, 0]}]})", "Root",
                   "postion"},
        BrokenCase{
            "unnamed part",
            R"({"parts": [{"name": "Root", "primitive": "none", "children": [{"primitive": "box"}]}]})",
            "Root/children[0]", "name"},
        BrokenCase{"two parts of one name",
                   R"({"parts": [{"name": "Leg", "primitive": "box"}, {"name": "Leg", "primitive": "box"}]})",
                   "Leg", "name"},
        BrokenCase{"short vector", R"({"parts": [{"name": "Root", "primitive": "box", "position": [0, 1]}]})",
                   "Root", "position"},
        BrokenCase{"number beyond a float",
                   R"({"parts": [{"name": "Root", "primitive": "box", "position": [0, 1e300, 0]}]})", "Root",
                   "position"},
        BrokenCase{"zero size", R"({"parts": [{"name": "Root", "primitive": "box", "scale": [1, 0, 1]}]})",
                   "Root", "scale"},
        BrokenCase{"colour above 1",
                   R"({"parts": [{"name": "Root", "primitive": "box", "color": [2, 0, 0]}]})", "Root",
                   "color"},
        BrokenCase{"colour missing from the palette",
                   R"({"parts": [{"name": "Root", "primitive": "box", "color": "gold"}]})", "Root", "color"},
        BrokenCase{"bad palette entry",
                   R"({"palette": {"gold": [1, 1]}, "parts": [{"name": "Root", "primitive": "box"}]})", "",
                   "palette.gold"},
        BrokenCase{
            "keyframe for a part that does not exist",
            "{" PARTS
            R"(, "clips": [{"name": "walk", "length": 1, "tracks": {"Tail": {"rotation": [[0, [0, 0, 0]]]}}}]})",
            "clips/walk", "tracks.Tail"},
        BrokenCase{"negative length",
                   "{" PARTS R"(, "clips": [{"name": "walk", "length": -1, "tracks": {}}]})", "clips/walk",
                   "length"},
        BrokenCase{"zero length", "{" PARTS R"(, "clips": [{"name": "walk", "length": 0, "tracks": {}}]})",
                   "clips/walk", "length"},
        BrokenCase{
            "key after the end",
            "{" PARTS
            R"(, "clips": [{"name": "walk", "length": 1, "tracks": {"Leg": {"position": [[0, [0, 0, 0]], [1.5, [0, 1, 0]]]}}}]})",
            "clips/walk", "tracks.Leg.position[1]"},
        BrokenCase{
            "keys out of order",
            "{" PARTS
            R"(, "clips": [{"name": "walk", "length": 1, "tracks": {"Leg": {"rotation": [[0.5, [0, 0, 0]], [0.2, [0, 1, 0]]]}}}]})",
            "clips/walk", "tracks.Leg.rotation[1]"},
        BrokenCase{
            "unknown channel",
            "{" PARTS
            R"(, "clips": [{"name": "walk", "length": 1, "tracks": {"Leg": {"scale": [[0, [1, 1, 1]]]}}}]})",
            "clips/walk", "tracks.Leg.scale"},
        BrokenCase{
            "two clips of one name",
            "{" PARTS
            R"(, "clips": [{"name": "walk", "length": 1, "tracks": {}}, {"name": "walk", "length": 1, "tracks": {}}]})",
            "clips/walk", "name"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest does not accept spaces in a parameter name, so "colour above 1" becomes
        // "colour_above_1".
        std::string name = info.param.what;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

#undef PARTS

TEST(ModelLoader, AMissingFileIsAnErrorNamingIt) {
    auto r = loadModel("/nonexistent/lion.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "/nonexistent/lion.json");
}

// A model file written for one test; ctest runs tests in parallel processes.
fs::path writeModel(const std::string& tag, const std::string& text) {
    // The same tag gives the same path within one process, so a second call replaces the first
    // file instead of adding another.
    const fs::path file = fs::path(::testing::TempDir()) / (tag + "_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// Both inputs must come back as ordinary errors that name the file. 1e309 is too big even for a
// double, so it fails while the number is being read, earlier than the 1e300 row in the table
// above.
TEST(ModelLoader, PartsNestedBeyondTheReaderOrNumbersBeyondRangeAreBadDataNotACrash) {
    // The old walk overflowed the stack at 10,141 levels (2,000 under the sanitizer).
    std::string deep = R"({"parts": [)";
    // Every level opens an object and its children array and leaves both open; the next loop
    // closes them in pairs, and the last "]}" ends the parts list and the file.
    for (int i = 0; i < 11000; ++i) deep += R"({"name": "P)" + std::to_string(i) + R"(", "primitive": "box", "children": [)";
    for (int i = 0; i < 11000; ++i) deep += "]}";
    deep += "]}";
    // The second member is only a fragment to look for in the message, so the rest of the wording
    // may change.
    const std::pair<std::string, const char*> cases[] = {
        {deep, "nests deeper"},
        {R"({"parts": [{"name": "R", "primitive": "box", "position": [1e309, 0, 0]}]})", "number overflow"},
    };
    for (const auto& [text, says] : cases) {
        const fs::path file = writeModel("bad_model", text);
        auto r = loadModel(file.string());
        ASSERT_FALSE(r.ok()) << says;
        EXPECT_EQ(r.error().file, file.string());
        EXPECT_NE(r.error().message.find(says), std::string::npos) << r.error().describe();
    }
}

// 20 roots with 3,999 children each make 20 * 4,000 = 80,000 parts. The size is there so that work
// growing with the square of the part count, such as scanning all names for each new part, would
// show up as a very slow test.
TEST(ModelLoader, EightyThousandPartsLoadWithTheirParentsAndTracks) {
    // Twenty roots of 3,999 children each; a clip moves the very last part.
    constexpr int kRoots = 20, kChildren = 3999;
    std::string text = R"({"parts": [)";
    for (int r = 0; r < kRoots; ++r) {
        // The comma goes before every entry except the first, because JSON allows none after the
        // last.
        text += std::string(r ? "," : "") + R"({"name": "R)" + std::to_string(r) + R"(", "primitive": "none", "children": [)";
        for (int c = 0; c < kChildren; ++c)
            text += std::string(c ? "," : "") + R"({"name": "R)" + std::to_string(r) + "C" + std::to_string(c) +
                    R"(", "primitive": "box"})";
        text += "]}";
    }
    // Works out to "R19C3998", the part written last and the one the clip's single track names.
    const std::string last = "R" + std::to_string(kRoots - 1) + "C" + std::to_string(kChildren - 1);
    text += R"(], "clips": [{"name": "wave", "length": 1, "tracks": {")" + last +
            R"(": {"position": [[0, [0, 1, 0]]]}}}]})";
    const fs::path file = writeModel("big_model", text);
    auto r = loadModel(file.string());
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const Model& m = r.value();
    ASSERT_EQ(m.parts.size(), static_cast<std::size_t>(kRoots * (kChildren + 1)));
    // Children follow their root directly in the list, so the parent expected for a child is
    // always the latest root passed.
    int root = -1;
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        if (m.parts[i].parent < 0) {
            root = static_cast<int>(i);
            continue;
        }
        ASSERT_EQ(m.parts[i].parent, root) << m.parts[i].name;
        // rfind with position 0 only tests the start of the string. The added "C" keeps R1 from
        // matching a child of R10, since "R10C5" does not begin with "R1C".
        ASSERT_EQ(m.parts[i].name.rfind(m.parts[static_cast<std::size_t>(root)].name + "C", 0), 0u);
    }
    ASSERT_EQ(m.clips.size(), 1u);
    ASSERT_EQ(m.clips[0].tracks.size(), 1u);
    // A track refers to its part by index, so the name in the file must have been resolved to the
    // right one of the 80,000.
    EXPECT_EQ(m.parts[static_cast<std::size_t>(m.clips[0].tracks[0].part)].name, last);

    // A second part of a name already taken is still found, however many parts came before.
    text.insert(text.find("]}], \"clips\""), R"(,{"name": "R0", "primitive": "box"})");
    // The text was inserted just before the bracket closing R19's children, so the new R0 is a
    // child of R19 while the first R0 is a root. Names must be unique over the whole model, not
    // just among siblings, and the error gives the path of the later part.
    auto dup = loadModel(writeModel("big_model", text).string());
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().field, "name");
    EXPECT_EQ(dup.error().object, "R19/R0");
}

// Builds the layout the library reads: a base folder with "models" inside it and one JSON file per
// model, asked for without the extension.
class ModelLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("model_library_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "models");
        // Written again before each test, because one of them deletes it.
        std::ofstream(dir_ / "models" / "small.json", std::ios::trunc) << kSmall;
    }
    fs::path dir_;
};

TEST_F(ModelLibraryTest, ReadsEachModelOnceAndKeepsIt) {
    ModelLibrary lib(dir_.string());
    const Result<Model>& first = lib.get("small");
    ASSERT_TRUE(first.ok()) << first.error().describe();
    // With the file gone, a second read from disk would fail, so the next get can only succeed
    // from what was kept.
    fs::remove(dir_ / "models" / "small.json");
    const Result<Model>& again = lib.get("small");
    // Comparing addresses shows that the very same result is handed out, not an equal copy.
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(again.ok());
}

TEST_F(ModelLibraryTest, KeepsNamesInsideTheModelsFolder) {
    ModelLibrary lib(dir_.string());
    // The first name would lead back to the existing small.json if it were simply joined to the
    // folder, so it has to be refused for its form. The others are an absolute path, a wrong case,
    // an empty name and a name with the extension already on it.
    for (const char* name : {"../models/small", "/etc/passwd", "Small", "", "small.json"}) {
        const Result<Model>& r = lib.get(name);
        EXPECT_FALSE(r.ok()) << name;
    }
    // This name is well formed but has no file, so the error must carry the full path that was
    // tried.
    const Result<Model>& missing = lib.get("absent");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, lib.pathOf("absent"));
}

}  // namespace
}  // namespace mc
