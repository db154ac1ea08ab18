#pragma once
// The main menu: the start panel, the form choice, the level selection and the loading panel. It
// records the choices in the shared values the levels and the loading panel read.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class MainmenuScript : public Behaviour {
public:
    static void describe(ClassBuilder<MainmenuScript>& c);

    /// The form number of the player's current form (0 lion, 1 robot, 2 car).
    static inline int MorvikINT = 0;
    /// Build index of the gameplay scene chosen in the main menu.
    static inline int count = 0;

    // Fields set by the scene.
    Ref<Object> Startpanel;    ///< shown when the menu opens
    Ref<Object> ButtonSoundd;  ///< the click sound: `BtnSound` shows it, every other button hides it first
    Ref<Object> Loadingpanel;  ///< carries the loading bar of the chosen level
    Ref<Object> SelectLevel;   ///< the level selection

    void onStart() override;

    // Buttons
    void BtnSound();
    void Playy();
    void BackTostartPanel();
    /// The lion form: opens the level selection.
    void Lion();
    void BackTpSelectanimal();
    /// A level button: `level` is the level's build index; the loading panel loads it.
    void StartGame(int level);
    void RAte();
    void More();
};

}  // namespace mc::game
