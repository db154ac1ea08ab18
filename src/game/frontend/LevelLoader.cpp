/*
 * Hands a build index to the scene list, either from loadOnStart when the behaviour starts or from
 * a caller of LoadLevel; only the start path skips negative values.
 */
#include "game/frontend/LevelLoader.h"

#include "platform/world/World.h"
#include "platform/scene/SceneManager.h"

namespace mc::game {

void LevelLoader::describe(ClassBuilder<LevelLoader>& c) {
    c.field("loadOnStart", &LevelLoader::loadOnStart);
    c.method("LoadLevel", &LevelLoader::LoadLevel);
}

void LevelLoader::onStart() {
    if (loadOnStart >= 0) world().scenes().load(loadOnStart);
}

void LevelLoader::LoadLevel(int buildIndex) { world().scenes().load(buildIndex); }

}  // namespace mc::game
