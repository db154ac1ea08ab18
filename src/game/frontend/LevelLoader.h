#pragma once
// Scaffolding of the front end until its menus exist: loads a scene when started, or when a menu
// button asks for a build index.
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
