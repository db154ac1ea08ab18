// The settings file: the three addresses, and a broken file that names itself.
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mc {
namespace {

namespace fs = std::filesystem;

// One path serves each case, so a file left by the case before must be replaced whole. The process
// id in its name keeps test runs that share a temporary folder apart.
TEST(SettingsTest, ABrokenFileIsBadDataNamingIt) {
    const std::string addresses = R"("gameStorePage": "https://a", "developerStorePage": "https://b")";
    // Both addresses in `addresses` are good in each object, so the refusal comes from the part
    // added after them, or from its absence in the third case. 1e309 is above the largest double,
    // about 1.8e308.
    const std::pair<std::string, const char*> cases[] = {
        {"{" + addresses + R"(, "privacyPolicyPage": )" + std::string(50000, '[') + std::string(50000, ']') + "}",
         "nests deeper"},
        {"{" + addresses + R"(, "privacyPolicyPage": "https://c", "x": 1e309})", "number overflow"},
        {"{" + addresses + "}", "privacyPolicyPage"},
        {"{" + addresses + R"(, "privacyPolicyPage": "http://c"})", "https://"},
        {"[1]", "JSON object"},
    };
    const fs::path file = fs::path(::testing::TempDir()) / ("settings_" + std::to_string(::getpid()) + ".json");
    for (const auto& [text, says] : cases) {
        // The stream is a temporary: it closes at the end of this statement, so the text is in the
        // file before load reads it.
        std::ofstream(file, std::ios::trunc) << text;
        const auto r = Settings::load(file);
        ASSERT_FALSE(r.ok()) << says;
        EXPECT_EQ(r.error().file, file.string());
        EXPECT_NE(r.error().describe().find(says), std::string::npos) << r.error().describe();
    }
    std::ofstream(file, std::ios::trunc) << "{" + addresses + R"(, "privacyPolicyPage": "https://c"})";
    const auto ok = Settings::load(file);
    ASSERT_TRUE(ok.ok()) << ok.error().describe();
    EXPECT_EQ(ok.value().address(Address::PrivacyPolicyPage), "https://c");
    fs::remove(file);
}

}  // namespace
}  // namespace mc
