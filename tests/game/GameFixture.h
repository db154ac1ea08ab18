#pragma once
// A world for the game's tests: the real content folder (or a small one written by the test), the
// game's classes registered, every shared value back at its start value, a store in memory or in
// a file, a recording device and advertising stand-in, and the trace collected.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/director/Genral.h"
#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/world/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/engine/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace mc::test {

/// The game's own content folder.
inline std::string gameContentDir() { return MC_CONTENT_DIR; }

/// A fresh, empty folder under the test temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("mc-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// A content folder written by a test: the game's settings, pieces and models, plus the scene list
/// and scene files the test gives.
class ContentFolder {
public:
    /// `scenes` in build-index order; each scene's file holds `files[name]`, or, when the test
    /// gives none, the plain level (the piece placed once).
    ContentFolder(const std::vector<std::string>& scenes, const std::map<std::string, nlohmann::json>& files = {}) {
        namespace fs = std::filesystem;
        const fs::path game = gameContentDir();
        fs::create_directories(dir_ / "scenes" / "pieces");
        fs::copy_file(game / "settings.json", dir_ / "settings.json");
        // Every piece: the level piece places pieces of its own.
        for (const auto& piece : fs::directory_iterator(game / "scenes" / "pieces"))
            fs::copy_file(piece.path(), dir_ / "scenes" / "pieces" / piece.path().filename());
        // And the models the pieces draw.
        fs::copy(game / "models", dir_ / "models", fs::copy_options::recursive);
        write("scenes/scenes.json", nlohmann::json{{"scenes", scenes}});
        for (const auto& name : scenes) {
            auto it = files.find(name);
            write("scenes/" + name + ".json", it != files.end() ? it->second : plainLevel());
        }
    }

    /// A scene that places the level piece with `overrides` (see the scene file format).
    static nlohmann::json level(const nlohmann::json& overrides = nlohmann::json::array()) {
        nlohmann::json placed{{"piece", "level"}};
        if (!overrides.empty()) placed["override"] = overrides;
        return nlohmann::json{{"objects", nlohmann::json::array({placed})}};
    }
    static nlohmann::json plainLevel() { return level(); }

    std::string dir() const { return dir_.path().string(); }

private:
    void write(const std::string& rel, const nlohmann::json& j) {
        std::ofstream(dir_ / rel) << j.dump(1);
    }
    TempDir dir_;
};

/// Paths of the level piece's objects, as every gameplay scene places them.
namespace level {
inline constexpr const char* Director = "Level/Director";
inline constexpr const char* LionControls = "Level/Controls/LionControls";
inline constexpr const char* RobotControls = "Level/Controls/RobotControls";
inline constexpr const char* CarControls = "Level/Controls/CarControls";
inline constexpr const char* LionJoystick = "Level/Controls/LionControls/LionJoystick";
inline constexpr const char* Lionflyjoystick = "Level/Controls/LionControls/Lionflyjoystick";
inline constexpr const char* UniCornFlyMODE = "Level/Controls/LionControls/LionBody/Wings";
inline constexpr const char* UnicornFlyOffMODE = "Level/FlyMode/UnicornFlyOffMODE";
inline constexpr const char* Gun2 = "Level/Controls/RobotControls/RobotBody/Gun2";
inline constexpr const char* Laser = "Level/Controls/RobotControls/RobotBody/Laser";
inline constexpr const char* Missile = "Level/Controls/RobotControls/RobotBody/MissileLauncher";
inline constexpr const char* LionCanvas = "Level/Controls/LionControls/LionCanvas";
inline constexpr const char* RobotCanvas = "Level/Controls/RobotControls/RobotCanvas";
inline constexpr const char* CarCanvas = "Level/Controls/CarControls/CarCanvas";
inline constexpr const char* Minimap = "Level/HUD/Minimap";
inline constexpr const char* EnemyCount = "Level/HUD/EnemyCounter/Count";
inline constexpr const char* PauseButton = "Level/HUD/PauseButton";
inline constexpr const char* Instructionpanel = "Level/Panels/Instructionpanel";
inline constexpr const char* InstructionContinue = "Level/Panels/Instructionpanel/Continue";
inline constexpr const char* LionTip = "Level/Panels/LionControlInstruction";
inline constexpr const char* LionTipContinue = "Level/Panels/LionControlInstruction/Continue";
inline constexpr const char* pausepanel = "Level/Panels/pausepanel";
inline constexpr const char* Resume = "Level/Panels/pausepanel/Resume";
inline constexpr const char* PauseRestart = "Level/Panels/pausepanel/Restart";
inline constexpr const char* PauseMenu = "Level/Panels/pausepanel/Menu";
inline constexpr const char* SkipLevel = "Level/Panels/pausepanel/SkipLevel";
inline constexpr const char* completepanel = "Level/Panels/completepanel";
inline constexpr const char* Next = "Level/Panels/completepanel/Next";
inline constexpr const char* CompleteRestart = "Level/Panels/completepanel/Restart";
inline constexpr const char* CompleteMenu = "Level/Panels/completepanel/Menu";
inline constexpr const char* ratepanel = "Level/Panels/ratepanel";
inline constexpr const char* Rate = "Level/Panels/ratepanel/Rate";
inline constexpr const char* Later = "Level/Panels/ratepanel/Later";
}  // namespace level

/// One frame at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;
/// A frame time that sums exactly in binary, for tests that count game-clock seconds.
inline constexpr float kQuarter = 0.25f;

/// A fresh world on the game's content for each test.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGameComponents();
        game::resetSharedStatics();
        startWorld();
    }
    void TearDown() override {
        engine_.reset();
        game::resetSharedStatics();
    }

    /// (Re)creates the world on `contentDir` around the fixture's store, device and adverts.
    void startWorld(const std::string& contentDir = gameContentDir()) {
        engine_.reset();
        trace.clear();
        EngineSettings s;
        s.contentDir = contentDir;
        s.store = &store;
        s.host = &host;
        s.ads = &ads;
        engine_ = std::make_unique<Engine>(s);
        world().trace().setSink([this](const nlohmann::json& line) { trace.push_back(line); });
        auto list = world().scenes().loadList();
        ASSERT_TRUE(list.ok()) << list.error().describe();
    }
    /// Backs the store with `file` (which outlives the world) and starts a new world on it.
    void useStoreFile(const std::filesystem::path& file, const std::string& contentDir = gameContentDir()) {
        engine_.reset();
        store = Store::open(file);
        startWorld(contentDir);
    }

    World& world() { return engine_->world(); }

    /// Loads a scene at once (outside a frame), as the game does at start-up.
    void load(int buildIndex) {
        auto r = world().scenes().loadNow(buildIndex);
        ASSERT_TRUE(r.ok()) << r.error().describe();
    }
    void load(const std::string& name) {
        auto r = world().scenes().loadNow(name);
        ASSERT_TRUE(r.ok()) << r.error().describe();
    }

    /// Runs `n` frames of `dt` real seconds.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world().frame(dt);
    }
    /// Runs frames of `dt` until `seconds` of game clock have passed (fails if the clock stays stopped).
    void gameSeconds(double seconds, float dt = kFrame) {
        const double until = world().clock().time() + seconds - 1e-6;
        for (int guard = 0; world().clock().time() < until; ++guard) {
            ASSERT_LT(guard, 100000) << "the game clock does not run (scale " << world().clock().timeScale() << ")";
            world().frame(dt);
        }
    }

    /// The object at root path `path`, active or not; null when there is none.
    Object* find(const std::string& path) { return world().findPath(path); }
    /// The object at `path`; a missing one ends the test with its path.
    Object& at(const std::string& path) {
        Object* o = find(path);
        if (!o) throw std::runtime_error("no object at '" + path + "'");
        return *o;
    }
    /// The object's own active flag.
    bool active(const std::string& path) { return at(path).activeSelf(); }
    /// The text shown by the Text on `path`.
    std::string text(const std::string& path) {
        auto* t = at(path).get<Text>();
        if (!t) throw std::runtime_error("no text at '" + path + "'");
        return t->text;
    }
    /// Clicks the button at `path` as a player would.
    void click(const std::string& path) { EXPECT_TRUE(world().ui().click(at(path))) << "cannot click " << path; }

    /// The running scene's level director.
    game::Genral& director() {
        auto* g = at(level::Director).get<game::Genral>();
        if (!g) throw std::runtime_error("no Genral on the director");
        return *g;
    }

    /// Runs the first frame of a level and leaves the instruction panel (and the lion tip, the
    /// first time), so that the level plays with the clock at 1.
    void startPlaying() {
        frames(1);
        click(level::InstructionContinue);
        if (active(level::LionTip)) click(level::LionTipContinue);
        ASSERT_EQ(world().clock().timeScale(), 1.0f);
    }

    /// The trace lines of `event`, in order.
    std::vector<nlohmann::json> traced(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : trace)
            if (l["event"] == event) out.push_back(l);
        return out;
    }
    /// How often `event` was traced for the object at `path`.
    int tracedFor(const std::string& event, const std::string& path) const {
        int n = 0;
        for (const auto& l : trace)
            if (l["event"] == event && l.value("path", "") == path) ++n;
        return n;
    }

    // Declared before the world, so that they outlive it.
    Store store = Store::inMemory();
    RecordingHost host;
    LocalAds ads;
    std::vector<nlohmann::json> trace;
    std::unique_ptr<Engine> engine_;
};

}  // namespace mc::test
