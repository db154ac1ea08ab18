// The offscreen end of the game binary: `morphcity --screenshot` writes the last frame as a PNG.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/render/GlContext.h"

namespace mc::app {
namespace {

// Runs the built game binary as a separate process and judges it from outside, by its exit status,
// its printed text and the PNG it leaves. Set-up skips the test where no GL context can be made,
// then makes a folder named after the process id. The store, the pictures and the captured output
// of each run go there, and tear-down removes it.
class ScreenshotRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!GlContext::create(64, 64, error))
            GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
        dir = std::filesystem::temp_directory_path() / ("mc-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Runs after a skip too, when the path is still empty; the error code keeps a failed removal
    // from throwing.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The shell splits the arguments, so callers quote the paths in them. Each run truncates
    // out.txt, and stderr follows stdout into it.
    int morphcity(const std::string& args) const {
        // Mesa leaks at exit, which a sanitized binary would report as its own failure.
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + MC_BINARY_DIR +
                                    "/morphcity' --store '" + (dir / "store.json").string() + "' " + args +
                                    " > '" + (dir / "out.txt").string() + "' 2>&1";
        // This is a wait status, not the plain exit code: compare it only with 0.
        return std::system(command.c_str());
    }
    // Holds the text of the latest run only, so read it before starting another.
    std::string output() const {
        std::ifstream f(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::filesystem::path dir;
};

TEST_F(ScreenshotRunTest, WritesThePictureAtTheScreenSize) {
    const auto png = (dir / "x.png").string();
    ASSERT_EQ(morphcity("--screenshot '" + png + "' --scene 2 --frames 3"), 0) << output();
    int w = 0, h = 0, n = 0;
    // Reads the size from the picture's header without decoding the pixels.
    ASSERT_EQ(stbi_info(png.c_str(), &w, &h, &n), 1) << "not a picture: " << png;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    const auto small = (dir / "small.png").string();
    ASSERT_EQ(morphcity("--screenshot '" + small + "' --scene 2 --frames 1 --size 320x200"), 0) << output();
    ASSERT_EQ(stbi_info(small.c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST_F(ScreenshotRunTest, BadSceneOrUnwritableFileFails) {
    EXPECT_NE(morphcity("--screenshot '" + (dir / "a.png").string() + "' --scene no_such_scene --frames 1"),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    // The folder "missing" is never created, so the write fails, and the output must contain that
    // name.
    EXPECT_NE(morphcity("--screenshot '" + (dir / "missing" / "a.png").string() + "' --scene 2 --frames 1"),
              0);
    EXPECT_NE(output().find("missing"), std::string::npos) << output();
}

TEST_F(ScreenshotRunTest, TimingsTellEachStartPhaseAndTheFirstFrame) {
    const auto png = (dir / "t.png").string();
    ASSERT_EQ(morphcity("--timings --screenshot '" + png + "' --scene 2 --frames 1 --size 320x200"), 0)
        << output();
    const std::string text = output();
    // Looks for each phrase anywhere in the text; their order is not checked.
    for (const char* phase : {"main entered", "GL context", "shaders", "game and scene loaded",
                              "first game frame", "frame read back", "PNG written", "first frame"})
        EXPECT_NE(text.find(phase), std::string::npos) << phase << " missing from\n" << text;
    EXPECT_TRUE(std::filesystem::exists(png));

    ASSERT_EQ(morphcity("--screenshot '" + png + "' --scene 2 --frames 1 --size 320x200"), 0) << output();
    EXPECT_EQ(output().find("timings:"), std::string::npos) << "only when asked:\n" << output();
}

}  // namespace
}  // namespace mc::app
