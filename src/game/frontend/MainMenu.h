#pragma once
// The ten-level menu: a start panel, a two-item choice whose second item is bought with 500
// score points, and a grid of ten level buttons that load their level behind a loading panel.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Ui.h"

namespace mc::game {

class MainMenu : public Behaviour {
public:
    static void describe(ClassBuilder<MainMenu>& c);

    /// Score points the second item costs.
    static constexpr float kUnlockPrice = 500.0f;
    /// Game-clock seconds the loading panel shows before the level loads.
    static constexpr float kLoadingSeconds = 2.0f;

    // Fields set by the scene.
    Ref<Object> Startpanel, ButtonSoundd, Loadingpanel, SelectLevel;
    Ref<Text> scoretxt;   ///< the stored score, truncated to a whole number
    Ref<Object> Playbtn;  ///< play button of the selected item
    Ref<Object> unlockbtn;  ///< unlock button of the selected item

    /// The selected item, 1 or 2 (0 and 3 last at most one frame).
    static inline int counter = 0;
    /// The chosen level; exactly one is true once a level button was pressed.
    static inline bool one = false, two = false, three = false, four = false, five = false, six = false,
                       seven = false, eight = false, nine = false, ten = false;

    /// The build index that level button `n` (1..10) loads.
    static int buildIndexOfLevel(int n);

    void onStart() override;
    void onUpdate() override;

    // Buttons
    void BtnSound();
    void Playy();
    void RAte();
    void More();
    void BackTostartPanel();
    void Next();
    void previous();
    void StartGame();
    void Unlock();
    void Level1();
    void Level2();
    void Level3();
    void Level4();
    void Level5();
    void Level6();
    void Level7();
    void Level8();
    void Level9();
    void Level10();

    /// Hides the grid, waits, then loads the chosen level.
    Task Loadingg();

private:
    void chooseLevel(int n);
    float abc = 0.0f;  // the score as last read from the store
};

}  // namespace mc::game
