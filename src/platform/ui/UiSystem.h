#pragma once
// Lays out the user interface and routes pointer presses and releases to buttons and events.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Ui.h"

namespace mc {

class Stage;

/// The user-interface service of a world: a system owned by the world.
class UiSystem : public System {
  public:
    explicit UiSystem(Stage& world) : world_(world) { pressed_.reserve(kPointers); }

    /// The screen rectangle of a user-interface object (one under a Canvas), in pixels.
    ScreenRect rectOf(const Object& o) const;
    /// Layout pixels to screen pixels for the current screen.
    float scale() const;
    /// The topmost graphic under the screen point `p` (pixels) that takes pointers: an enabled Image
    /// with `raycastTarget` on an active object of an enabled canvas, in drawing order; or null.
    Object* graphicAt(Vec2 p) const;
    /// What a press at `p` reaches: the nearest object, from the topmost graphic up through its
    /// parents, with an active button or pointer events; null when there is no graphic, or when
    /// the graphic takes the pointer with nothing to press (a panel, a button that is not
    /// interactable), so that nothing beneath it is pressed.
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
    /// Makes room for the new scene's bindings, so that a first click in play allocates nothing.
    void sceneLoaded(Stage& stage) override;

  private:
    void press(int pointer, Vec2 p);
    void release(int pointer, Vec2 p);
    /// A binding copied for a run, with room for a text argument kept while the binding in its
    /// place takes another kind.
    struct BindingCopy {
        Call call;
        std::string spareText;
        /// Becomes a copy of `from`, reusing the memory of the strings it holds.
        void assign(const Call& from);
        /// Lets go of the objects it names.
        void release();
    };
    /// Copies `calls` into the run list of level `level` (made on first use).
    std::vector<BindingCopy>& copyForRun(std::size_t level, const std::vector<Call>& calls);
    /// Runs the bindings of `calls` as they stand now: a call may change the list, or click
    /// another button, while they run.
    void runBindings(const std::vector<Call>& calls);

    static constexpr std::size_t kPointers = 16;  // pointers held at once before the list grows

    Stage& world_;
    // Pointer (finger id, or -1 - button for the mouse) → object, in the order pressed. A short list
    // kept in place, so a press allocates nothing.
    std::vector<std::pair<int, Ref<Object>>> pressed_;
    // The hit test's scratch lists, kept between presses.
    mutable std::vector<std::pair<int, Object*>> canvases_;
    mutable std::vector<Object*> stack_;
    // The bindings running, one list for each level of calls that click again, kept between
    // clicks with their strings so that a click copies without allocating. A list is never
    // shortened (that would free the strings of its tail): `running_` counts the levels in use.
    std::vector<std::unique_ptr<std::vector<BindingCopy>>> bindingRuns_;
    std::size_t running_ = 0;
};

}  // namespace mc
