/*
 * Checks how content files are read, how their JSON text and numbers are accepted or refused, and
 * which names may serve as file names. Reading and parsing hand back a result holding either the
 * value or an error that names the file, so the tests look at ok() before they use the rest. The
 * number readers return an empty optional for what does not fit. The content reader is shared by
 * the whole process, so a test that swaps it has to put it back.
 */
#include "platform/core/ContentFile.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace mc {
namespace {

// A phone build reads its scenes from packed assets: every content read goes through one reader.
TEST(ContentFileTest, ScenesComeThroughTheSwappedReader) {
    registerEngineComponents();
    std::vector<std::string> asked;
    setContentReader([&asked](const std::string& path) -> Result<std::string> {
        asked.push_back(path);
        // The size is compared first because size() - 15 would wrap around for a shorter path. 15
        // is the length of "scenes/one.json".
        if (path.size() >= 15 && path.compare(path.size() - 15, 15, "scenes/one.json") == 0)
            return std::string(R"({"objects": [{"name": "FromTheReader"}]})");
        // Other files fail to read, settings.json among them, and the engine still has to come up.
        return DataError{path, "", "", "not packed"};
    });
    {
        Engine engine(EngineSettings{"/packed"});
        World& world = engine.world();
        world.scenes().setList({"one"});
        ASSERT_TRUE(world.scenes().loadNow(0).ok());
        EXPECT_NE(world.findPath("FromTheReader"), nullptr);
    }
    // The reader refers to the local `asked`, so it must be replaced before this test returns. The
    // engine is already gone by then, at the end of the block above.
    setContentReader({});
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/packed/settings.json"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/packed/scenes/one.json"), asked.end());
}

TEST(ContentFileTest, AMissingFileIsAnErrorNamingIt) {
    auto r = readContentFile("/nonexistent/scene.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "/nonexistent/scene.json");
}

// nested(3) gives "[[[]]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ContentFileTest, AnyFaultOfTheTextIsBadDataNamingTheFile) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {nested(kMaxJsonDepth + 1), "nests deeper than 256"},
        // Deep enough to overflow the stack of any recursive reader or printer.
        {nested(100000), "nests deeper than 256"},
        {"{\n\"a\": [\n" + nested(300) + "]}", "line 3: nests deeper"},
        {"{\"x\": 1e309}", "number overflow"},
        {"[-1e309]", "number overflow"},
        {"{\"a\": \n  [1,}", "line 2"},
        {"\"\xff\xfe\"", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        auto r = parseJson(c.text, "content/bad.json");
        ASSERT_FALSE(r.ok()) << c.text.substr(0, 40);
        EXPECT_EQ(r.error().file, "content/bad.json");
        EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().describe();
    }
}

TEST(ContentFileTest, TheDeepestAllowedTextAndBracketsInsideStringsAreRead) {
    auto deepest = parseJson(nested(kMaxJsonDepth), "deep.json");
    ASSERT_TRUE(deepest.ok()) << deepest.error().describe();
    // The escaped quote does not end the string, so the brace after it is still text. The value
    // holds 1000 brackets, one quote and one brace: 1002 characters.
    const std::string brackets = "{\"a\": \"" + std::string(1000, '[') + "\\\"{\"}";
    auto text = parseJson(brackets, "text.json");
    ASSERT_TRUE(text.ok()) << text.error().describe();
    EXPECT_EQ(text.value()["a"].get<std::string>().size(), 1002u);
}

TEST(ContentFileTest, TextOfStringsThatAreNotUtf8HasReplacementCharacters) {
    // The bytes ff and fe cannot occur in UTF-8 and are replaced one by one. The c3 opens a
    // two-byte character that never ends and becomes one replacement, while the complete c3 a9
    // below is kept.
    const nlohmann::json j{{"watch", "Lion\xff\xfe/Body"}, {"name\xc3", 1}};
    const std::string text = toJsonText(j);
    EXPECT_EQ(text, "{\"name\xef\xbf\xbd\":1,\"watch\":\"Lion\xef\xbf\xbd\xef\xbf\xbd/Body\"}");
    EXPECT_TRUE(parseJson(text, "line").ok()) << "what is written reads back";
    EXPECT_EQ(toJsonText(nlohmann::json{{"a", "\xc3\xa9"}}), "{\"a\":\"\xc3\xa9\"}");
}

TEST(ContentFileTest, WholeNumbersOutOfRangeAreRefusedNotNarrowed) {
    using nlohmann::json;
    struct Case {
        const char* text;
        std::optional<int> asInt;
    };
    // Cut to 32 bits, 4294967297 would turn into 1 and pass for a good value. 1e3 is refused
    // although it is whole, because JSON written with an exponent is read as a floating-point
    // number. The lowest int is spelled as a difference because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"4294967296", std::nullopt},
        {"4294967297", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(intNumber(json::parse(c.text)), c.asInt) << c.text;
    EXPECT_EQ(wholeNumber(json::parse("31"), 0, 31), 31);
    EXPECT_EQ(wholeNumber(json::parse("32"), 0, 31), std::nullopt);
    EXPECT_EQ(wholeNumber(json::parse("-1"), 0, 31), std::nullopt);
    EXPECT_EQ(wholeNumber(json::parse("9223372036854775807"), 1, 9223372036854775807LL), 9223372036854775807LL);
    // One above the largest signed 64-bit value. It parses as unsigned, and a plain conversion
    // would make it negative.
    EXPECT_EQ(wholeNumber(json::parse("9223372036854775808"), 1, 9223372036854775807LL), std::nullopt);
    EXPECT_EQ(floatNumber(json::parse("2.5")), 2.5f);
    EXPECT_EQ(floatNumber(json::parse("1e300")), std::nullopt);
    EXPECT_EQ(floatNumber(json::parse("\"1\"")), std::nullopt);
}

TEST(ContentFileTest, OnlyPlainFileNamesStayInTheirFolder) {
    for (const char* plain : {"2", "locomotion", "city_block", "level.v2"}) EXPECT_TRUE(isPlainFileName(plain)) << plain;
    // A single dot inside a name is fine, as in "level.v2", but two in a row are refused even in
    // "a..b".
    for (const char* not_plain : {"", "..", "../../outside", "pieces/level", "/etc/passwd", "a\\b", "a..b"})
        EXPECT_FALSE(isPlainFileName(not_plain)) << not_plain;
    // The explicit length keeps the zero byte in the string. Without it the text would end at "a",
    // which is a plain name.
    EXPECT_FALSE(isPlainFileName(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace mc
