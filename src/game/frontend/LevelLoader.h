#pragma once
// Loads a scene by build index when a button asks: the ways between the menus that the menus'
// own operations do not offer (back to the main menu from a level-grid menu).
#include "platform/core/Behaviour.h"

namespace mc::game {

class LevelLoader : public Behaviour {
public:
    static void describe(ClassBuilder<LevelLoader>& c);

    /// Build index loaded as soon as the behaviour starts; -1 loads nothing.
    int loadOnStart = -1;

    void onStart() override;
    /// Loads the scene at `buildIndex`.
    void LoadLevel(int buildIndex);
};

}  // namespace mc::game
