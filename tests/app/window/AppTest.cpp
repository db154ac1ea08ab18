// The window app's frame loop on SDL's offscreen driver: frames run, the game's screenshot
// requests land in the per-user data folder, and a quit event ends the loop.
#include "app/window/App.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/Store.h"
#include "platform/view/Screenshots.h"
#include "platform/world/World.h"

namespace mc::app {
namespace {

// Asks for a picture during frame `frame` (requests belong to the frame that makes them).
class AskForPicture : public System {
  public:
    AskForPicture(long long frame, std::string name) : frame_(frame), name_(std::move(name)) {}
    void animate(Stage& world, float) override {
        if (world.clock().frameCount() == frame_) Screenshots::of(world).request(name_, 2);
    }

  private:
    long long frame_;
    std::string name_;
};

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No display, sound card or home folder needed, unless the environment says otherwise.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("XDG_DATA_HOME", (std::filesystem::temp_directory_path() / "mc-app-test-xdg").c_str(), 0);
        store = std::filesystem::temp_directory_path() / ("mc-app-" + std::to_string(::getpid()) + ".json");
        RunOptions options;
        options.scene = "2";
        options.width = 320;
        options.height = 180;
        options.store = store.string();
        std::string error;
        app = App::create(options, error);
        if (!app) GTEST_SKIP() << "no window with OpenGL ES 3.0 here: " << error;
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove(store, ec);
    }

    std::filesystem::path store;
    std::unique_ptr<App> app;
};

TEST_F(AppTest, FramesRunUntilQuitAndTheGameGetsItsPicture) {
    World& world = app->runner().world();
    const std::string name = "apptest" + std::to_string(::getpid()) + ".png";
    const auto picture = std::filesystem::path(userDataDir()) / name;
    std::filesystem::remove(picture);
    world.addSystem(std::make_unique<AskForPicture>(2, name));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->frame());
    EXPECT_EQ(world.clock().frameCount(), 3);
    EXPECT_GT(world.input().screenWidth(), 0);

    int w = 0, h = 0, n = 0;
    ASSERT_EQ(stbi_info(picture.string().c_str(), &w, &h, &n), 1) << "no picture at " << picture;
    EXPECT_EQ(w, 2 * world.input().screenWidth());
    EXPECT_EQ(h, 2 * world.input().screenHeight());
    std::filesystem::remove(picture);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->frame());
}

TEST_F(AppTest, GameQuitEndsTheLoop) {
    app->runner().world().quit();
    EXPECT_FALSE(app->frame());
}

TEST_F(AppTest, GoingToTheBackgroundSavesWhatAFailedSaveLeftInMemory) {
    namespace fs = std::filesystem;
    Store& saved = app->runner().store();
    ASSERT_EQ(saved.file(), store);
    // A folder in the way of the temporary file fails the save, as a full disk would.
    fs::path temp = store;
    temp += ".tmp";
    fs::create_directories(temp / "blocker");
    ::testing::internal::CaptureStderr();
    saved.setInt("Level", 5);
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(saved.isSaved());
    fs::remove_all(temp);

    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&background);
    EXPECT_TRUE(saved.isSaved());
    EXPECT_EQ(Store::open(store).getInt("Level"), 5);
}

}  // namespace
}  // namespace mc::app
