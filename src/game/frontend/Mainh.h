#pragma once
// The four-mode menu: a start panel, four mission modes with three level buttons each, a loading
// panel, and an exit confirmation opened by the back key.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class Mainh : public Behaviour {
public:
    static void describe(ClassBuilder<Mainh>& c);

    /// Game-clock seconds the loading panel shows before the level loads.
    static constexpr float kLoadingSeconds = 2.0f;

    // Fields set by the scene.
    Ref<Object> Startpanel, ButtonSoundd, Loadingpanel, SelectLevel;
    Ref<Object> firstmode, secondmode, thirdmode, fourthmode;  ///< the mode panels
    Ref<Object> ExitPanel;                                     ///< the exit confirmation

    /// The chosen level, 1 to 12 (mode m, button b is level 3 (m - 1) + b); one is true once
    /// a level button was pressed.
    static inline bool one = false, two = false, three = false, four = false, five = false, six = false,
                       seven = false, eight = false, nine = false, ten = false, eleven = false, twelve = false;

    /// The build index that level `n` (1..12) loads.
    static int buildIndexOfLevel(int n);

    void onUpdate() override;

    // Buttons
    void BtnSound();
    void Playy();
    void BackTostartPanel();
    void RAte();
    void More();
    void Mode1();
    void Mode2();
    void Mode3();
    void Mode4();
    void Backbuton();
    void Mode1level1();
    void Mode1level2();
    void Mode1level3();
    void Mode2level1();
    void Mode2level2();
    void Mode2level3();
    void Mode3level1();
    void Mode3level2();
    void Mode3level3();
    void Mode4level1();
    void Mode4level2();
    void Mode4level3();
    void YesExit();
    void NoExit();

    /// Hides the mode panels, waits, then loads the chosen level.
    Task Loadingg();

private:
    void openMode(const Ref<Object>& mode);
    void chooseLevel(int n);
};

}  // namespace mc::game
