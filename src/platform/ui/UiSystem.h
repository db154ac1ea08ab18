#pragma once
// Lays out the user interface and routes pointer presses and releases to buttons and events.
#include <map>
#include <optional>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Ui.h"

namespace mc {

class Stage;

/// The user-interface service of a world: a system owned by the world.
class UiSystem : public System {
public:
    explicit UiSystem(Stage& world) : world_(world) {}

    /// The screen rectangle of a user-interface object (one under a Canvas), in pixels.
    ScreenRect rectOf(const Object& o) const;
    /// Layout pixels to screen pixels for the current screen.
    float scale() const;
    /// The topmost active button or pointer-event object under the screen point `p`, or null.
    Object* hit(Vec2 p) const;

    /// Clicks the button on `o` as a player would (press and release on it); false when the
    /// object carries no interactable button or is not active.
    bool click(Object& o);
    /// A pointer went down or up on `o` (its pointer events and the button's pressed look).
    bool pointerDown(Object& o);
    bool pointerUp(Object& o);

    /// Runs every active RewardEvents binding.
    void deliverReward();
    /// At the start of each frame: presses and releases of touches and mouse reach the on-screen
    /// elements and buttons.
    void input(Stage& stage) override;
    /// Forgets pressed pointers when the scene changes.
    void sceneChanging(Stage& stage) override;

private:
    void press(int pointer, Vec2 p);
    void release(int pointer, Vec2 p);

    Stage& world_;
    std::map<int, Ref<Object>> pressed_;  // pointer (finger id, or -1 - button for the mouse) → object
};

}  // namespace mc
