// The sound list's lengths, and a broken list that is reported while the game runs on silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/world/World.h"
#include "platform/engine/Engine.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

class SoundListTest : public ::testing::Test {
protected:
    SoundListTest() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::path(::testing::TempDir()) / ("sound_list_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sounds");
        registerEngineComponents();
    }
    ~SoundListTest() override {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        fs::remove_all(dir_, ec);
    }
    /// What a world on a sound list of `text` says on stderr, and the length it gives "roar".
    std::pair<std::string, float> open(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the engine looks for it.
        std::ofstream(dir_ / "sounds" / "sounds.json", std::ios::trunc) << text;
        ::testing::internal::CaptureStderr();
        // Built after the capture has begun, so that a complaint made while the engine starts is
        // caught as well as one made on the first length query.
        Engine engine(EngineSettings{dir_.string()});
        World& world = engine.world();
        const float length = world.audio().clipLength("roar");
        return {::testing::internal::GetCapturedStderr(), length};
    }
    fs::path dir_;
};

TEST_F(SoundListTest, ABrokenListIsReportedNamingItAndEverySoundLastsOneSecond) {
    // Three kinds of fault: nesting too deep, a number beyond the range of a double (about
    // 1.8e308), and valid JSON whose top level is an array.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"roar": {"length": 2, "x": )" + std::string(50000, '[') + std::string(50000, ']') + "}}", "nests deeper"},
        {R"({"roar": {"length": 1e309}})", "number overflow"},
        {R"(["roar"])", "not a JSON object"},
    };
    for (const auto& [text, says] : cases) {
        const auto [err, length] = open(text);
        EXPECT_NE(err.find((dir_ / "sounds" / "sounds.json").string()), std::string::npos) << err;
        EXPECT_NE(err.find(says), std::string::npos) << err;
        EXPECT_FLOAT_EQ(length, 1.0f);
    }
}

TEST_F(SoundListTest, LengthsComeFromTheListAndUnusableOnesAreLeftAtOneSecond) {
    const auto [err, length] = open(R"({"roar": {"length": 2.5}})");
    EXPECT_EQ(err.find("sounds.json"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(length, 2.5f);
    // 1e300 fits a double, so the text parses, but it is beyond a float's 3.4e38, so only this
    // length is dropped.
    EXPECT_FLOAT_EQ(open(R"({"roar": {"length": 1e300}})").second, 1.0f);
    EXPECT_FLOAT_EQ(open(R"({"roar": {"length": -3}})").second, 1.0f);
}

}  // namespace
}  // namespace mc
