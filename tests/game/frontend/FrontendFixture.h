#pragma once
// A world on the game's content for the menus and loading screens: paths of the opening screen,
// the main menu and the two level-grid menus, and helpers for the back key and for operations.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFixture.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"

namespace mc::test {

/// Build indices of the game's own scene list.
namespace build {
inline constexpr int Boot = 0;
inline constexpr int Menu = 1;
}  // namespace build

/// Paths of the menus' objects.
namespace menu {
inline constexpr const char* Bar = "BootCanvas/Backdrop/Bar";
inline constexpr const char* Status = "BootCanvas/Backdrop/MainText";
inline constexpr const char* Dialog = "ConsentCanvas/Dialog";
inline constexpr const char* Yes = "ConsentCanvas/Dialog/Card/Yes";
inline constexpr const char* Policy = "ConsentCanvas/Dialog/Card/Policy";
inline constexpr const char* Script = "Menu";
inline constexpr const char* Startpanel = "MenuCanvas/Startpanel";
inline constexpr const char* Play = "MenuCanvas/Startpanel/Play";
inline constexpr const char* Rate = "MenuCanvas/Startpanel/Rate";
inline constexpr const char* More = "MenuCanvas/Startpanel/More";
inline constexpr const char* FormSelect = "MenuCanvas/FormSelect";
inline constexpr const char* Lion = "MenuCanvas/FormSelect/Lion";
inline constexpr const char* SelectLevel = "MenuCanvas/SelectLevel";
inline constexpr const char* Loadingpanel = "MenuCanvas/Loadingpanel";
inline constexpr const char* LoadingBar = "MenuCanvas/Loadingpanel/Bar";
inline constexpr const char* ExitPanel = "MenuCanvas/ExitPanel";
}  // namespace menu

class FrontendFixture : public GameFixture {
protected:
    /// Calls `method` (with `arg`) on the `component` of the object at `path`, as a button would.
    void press(const std::string& path, const std::string& component, const std::string& method, CallArg arg = {}) {
        Component* c = at(path).getByName(component);
        ASSERT_NE(c, nullptr) << path << " has no " << component;
        ASSERT_TRUE(world().call(*c, method, arg)) << component << " has no " << method;
    }
    /// The back key goes down in one frame and up in the next (two frames).
    void back() {
        Input& in = world().input();
        in.beginFrame();
        in.setKey("escape", true);
        world().frame(kFrame);
        in.beginFrame();
        in.setKey("escape", false);
        world().frame(kFrame);
    }
    /// Runs frames until the scene at `buildIndex` runs (fails after `limit` frames).
    void framesUntilScene(int buildIndex, int limit = 600) {
        for (int i = 0; i < limit && world().scenes().loadedIndex() != buildIndex; ++i) world().frame(kFrame);
        ASSERT_EQ(world().scenes().loadedIndex(), buildIndex);
    }
    /// The menu with the consent answered on an earlier run, one frame in.
    void openAnsweredMenu() {
        store.setInt(game::keys::showConsent, 1);
        store.setInt(game::keys::setConsent, 1);
        load(build::Menu);
        frames(1);
    }
};

}  // namespace mc::test
