// Hostile or damaged scene files, written by each test into a folder of its own: each gives a clear
// error naming its file, and none crashes or runs for long.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/world/World.h"
#include "platform/scene/FieldProbe.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/engine/Engine.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty scenes folder and helpers to fill it. A test writes its files first and
// then calls failure(), which loads them in an engine of its own, so one test can try several
// broken files without one load affecting the next.
class BadSceneFilesTest : public ::testing::Test {
protected:
    BadSceneFilesTest() {
        // The counter separates tests within one process and the process id separates test runs
        // side by side.
        static std::atomic<int> counter{0};
        dir_ = fs::path(::testing::TempDir()) /
               ("mc-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be used again, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir_);
        // Both folders must exist before write(), because opening a file stream does not create
        // directories.
        fs::create_directories(dir_ / "scenes" / "pieces");
        registerEngineComponents();
        registerFieldProbe();
    }
    ~BadSceneFilesTest() override {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& rel) const { return (dir_ / rel).string(); }
    void write(const std::string& rel, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    void scene(const std::string& name, const std::string& text) const { write("scenes/" + name + ".json", text); }
    void piece(const std::string& name, const std::string& text) const {
        write("scenes/pieces/" + name + ".json", text);
    }

    /// Loads scene `name` at once in a fresh world; the error it gives.
    DataError failure(const std::string& name) {
        Engine engine(EngineSettings{dir_.string()});
        World& world = engine.world();
        world.scenes().setList({name});
        const auto r = world.scenes().loadNow(0);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. If the load succeeds by mistake, the caller gets an empty error.
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_TRUE(world.roots().empty()) << "a broken scene adds nothing";
        return r.ok() ? DataError{} : r.error();
    }

    fs::path dir_;
};

// A scene whose objects nest `depth` levels through "children".
std::string nestedChildren(int depth) {
    // A depth of 2 gives {"objects": [{"name": "N", "children": [{"name": "N", "children":
    // []}]}]}. Each level opens an object and an array, so JSON nesting grows twice as fast as the
    // depth.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(BadSceneFilesTest, ChildrenNestedBeyondTheReaderAreRefusedWithoutACrash) {
    // The old walk overflowed the stack at 6,845 levels.
    scene("deep", nestedChildren(7000));
    const DataError e = failure("deep");
    EXPECT_EQ(e.file, path("scenes/deep.json"));
    EXPECT_NE(e.message.find("nests deeper"), std::string::npos) << e.describe();

    // Within the reader's limit a scene loads, deep as it is.
    scene("fine", nestedChildren(120));
    Engine engine(EngineSettings{dir_.string()});
    World& world = engine.world();
    world.scenes().setList({"fine"});
    const auto r = world.scenes().loadNow(0);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_NE(world.findPath("N/N/N/N"), nullptr);
}

TEST_F(BadSceneFilesTest, PiecesPlacingPiecesAreRefusedPastTheDepthLimit) {
    // A chain of 40 pieces, each placing the next: no piece places itself, but it nests too deep.
    for (int i = 0; i < 40; ++i) {
        // For i = 0 this is , "children": [{"piece": "p1"}]. The last piece gets nothing, which
        // ends the chain.
        const std::string next = i + 1 < 40 ? R"(, "children": [{"piece": "p)" + std::to_string(i + 1) + "\"}]" : "";
        piece("p" + std::to_string(i), R"({"object": {"name": "P)" + std::to_string(i) + "\"" + next + "}}");
    }
    scene("chain", R"({"objects": [{"piece": "p0"}]})");
    const DataError e = failure("chain");
    // The error belongs to the file holding the refused placement, not to the piece it names. With
    // a limit of 32, p0 to p31 are accepted and p31's placing of p32 is refused.
    EXPECT_EQ(e.file, path("scenes/pieces/p" + std::to_string(kMaxPieceDepth - 1) + ".json")) << e.describe();
    EXPECT_EQ(e.field, "piece");
    EXPECT_NE(e.message.find("nest deeper than 32"), std::string::npos) << e.describe();
}

TEST_F(BadSceneFilesTest, PiecesWithDeepObjectsAreRefusedPastTheHierarchyLimit) {
    // Ten pieces, each 100 objects deep, each placing the next at its bottom: 1,000 levels.
    for (int i = 0; i < 10; ++i) {
        std::string s = R"({"object": )";
        for (int d = 0; d < 100; ++d) s += R"({"name": "D", "children": [)";
        // The next piece goes into the innermost children list, so the depths add up: d0 covers
        // levels 1 to 100, d1 101 to 200, and d2 crosses 256. Ten pieces stay below the piece
        // limit of 32, and 100 levels in one file stay within what the reader accepts, so only the
        // hierarchy limit can answer.
        if (i + 1 < 10) s += R"({"piece": "d)" + std::to_string(i + 1) + "\"}";
        for (int d = 0; d < 100; ++d) s += "]}";
        piece("d" + std::to_string(i), s + "}");
    }
    scene("deep", R"({"objects": [{"piece": "d0"}]})");
    const DataError e = failure("deep");
    EXPECT_NE(e.message.find("nest deeper than 256"), std::string::npos) << e.describe();
    // Searching backwards from position 0 tests for a prefix, so any of the pieces may be the one
    // named.
    EXPECT_EQ(e.file.rfind(path("scenes/pieces/d"), 0), 0u) << e.describe();
}

// The total is 1 + 10 + 100 and so on up to 1,000,000, which is 1,111,111 objects. The nesting is
// only seven deep, so neither depth limit stops it and the object count has to.
TEST_F(BadSceneFilesTest, APieceBombFailsFastAtTheObjectLimit) {
    // Seven small pieces, each but the last placing the next ten times: 1.1 million objects.
    for (int i = 0; i < 7; ++i) {
        std::string children;
        // The second condition leaves the last piece without children. Each placement also carries
        // an override, so there is more to do for it than copying objects.
        for (int k = 0; k < 10 && i + 1 < 7; ++k)
            children += std::string(k ? ", " : "") + R"({"piece": "b)" + std::to_string(i + 1) + R"(", "name": "C)" +
                        std::to_string(k) + R"(", "override": [{"object": ".", "component": "FieldProbe", "fields": {"count": 1}}]})";
        piece("b" + std::to_string(i), R"({"object": {"name": "B", "components": [{"type": "FieldProbe"}], "children": [)" +
                                           children + "]}}");
    }
    scene("bomb", R"({"objects": [{"piece": "b0"}]})");
    const DataError e = failure("bomb");
    EXPECT_NE(e.message.find("more than 100000 objects"), std::string::npos) << e.describe();
    EXPECT_EQ(e.file.rfind(path("scenes/"), 0), 0u) << e.describe();
}

TEST_F(BadSceneFilesTest, NumbersOutOfRangeAreErrorsOfTheirField) {
    struct Case {
        const char* object;
        const char* field;
    };
    // Several values would look valid if cut to 32 bits: 4294967297 becomes 1, 4294967298 becomes
    // 2 and 4294967296 becomes 0. Others lie just past an edge, such as layer 32 or -2147483649,
    // one below the smallest 32-bit integer. 1e300 fits a double but not a float. A bad list entry
    // is reported under the list's field, without its index.
    const std::pair<std::string, Case> cases[] = {
        {R"({"name": "A", "layer": 4294967297})", {"A", "layer"}},
        {R"({"name": "A", "layer": 32})", {"A", "layer"}},
        {R"({"name": "A", "layer": -1})", {"A", "layer"}},
        {R"({"name": "A", "layer": 1.5})", {"A", "layer"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "count": 4294967296}]})", {"A", "FieldProbe.count"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "count": -2147483649}]})", {"A", "FieldProbe.count"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "numbers": [1, 4294967296]}]})",
         {"A", "FieldProbe.numbers"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "mode": 4294967298}]})", {"A", "FieldProbe.mode"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "speed": 1e300}]})", {"A", "FieldProbe.speed"}},
        {R"({"name": "A", "components": [{"type": "FieldProbe", "onHit": {"target": "A", "component": "FieldProbe", "method": "SetNumber", "arg": 4294967296}}]})",
         {"A", "FieldProbe.onHit"}},
    };
    for (const auto& [object, want] : cases) {
        scene("bad", R"({"objects": [)" + object + "]}");
        const DataError e = failure("bad");
        EXPECT_EQ(e.file, path("scenes/bad.json")) << object;
        EXPECT_EQ(e.object, want.object) << e.describe();
        EXPECT_EQ(e.field, want.field) << e.describe();
    }
    // 1e309 is too large even for a double, so the JSON reader itself refuses it and the message
    // is the thing to check.
    scene("huge", R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})");
    EXPECT_NE(failure("huge").message.find("number overflow"), std::string::npos);
}

TEST_F(BadSceneFilesTest, AListEntryOrANameThatLeavesTheScenesFolderIsRefused) {
    // The outside file exists and is a valid scene, so the refusals below cannot come from a
    // missing or broken file.
    write("outside.json", R"({"objects": [{"name": "Outside"}]})");
    write("scenes/scenes.json", R"({"scenes": ["menu", "../outside"]})");
    Engine engine(EngineSettings{dir_.string()});
    World& world = engine.world();
    const auto listed = world.scenes().loadList();
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().file, path("scenes/scenes.json"));
    // The index counts from 0. The entry before it, "menu", has no file here either, yet listing
    // it is no error.
    EXPECT_EQ(listed.error().field, "scenes[1]");
    EXPECT_NE(listed.error().message.find("'../outside'"), std::string::npos) << listed.error().describe();

    // By name, off the list, the same rule holds.
    for (const char* name : {"../outside", "pieces/../../outside", "/tmp/outside"}) {
        EXPECT_FALSE(world.scenes().loadNow(name).ok()) << name;
        ::testing::internal::CaptureStderr();
        // These two return only false or null, so the reason has to appear on stderr. The capture
        // starts after loadNow, whose result carries its own error, and covers both calls
        // together.
        EXPECT_FALSE(world.scenes().load(name)) << name;
        EXPECT_EQ(world.scenes().loadAsync(name), nullptr) << name;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(name), std::string::npos);
    }
    EXPECT_EQ(world.findPath("Outside"), nullptr);

    // The list file is held to the reader's nesting limit as scene files are; the same engine
    // reads the rewritten file on the next loadList().
    write("scenes/scenes.json", "{\"scenes\": " + std::string(300, '[') + std::string(300, ']') + "}");
    const auto deep = world.scenes().loadList();
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().message.find("nests deeper"), std::string::npos) << deep.error().describe();
}

}  // namespace
}  // namespace mc::test
