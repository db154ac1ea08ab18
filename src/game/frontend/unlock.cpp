/*
 * Pairs nine stored numbers with nine objects by position: entry n - 1 of both arrays belongs to
 * key n and to level n + 1. The class only hides, so an object it has switched off is not switched
 * on again here, even if the stored number changes later.
 */
#include "game/frontend/unlock.h"

#include <array>
#include <string>

#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/store/Store.h"

namespace mc::game {

void unlock::describe(ClassBuilder<unlock>& c) {
    c.field("level2", &unlock::level2)
        .field("level3", &unlock::level3)
        .field("level4", &unlock::level4)
        .field("level5", &unlock::level5)
        .field("level6", &unlock::level6)
        .field("level7", &unlock::level7)
        .field("level8", &unlock::level8)
        .field("level9", &unlock::level9)
        .field("level10", &unlock::level10);
}

void unlock::onUpdate() {
    // The key names are built once; the check runs every frame without allocating.
    static const std::array<std::string, 9> kKeys = [] {
        std::array<std::string, 9> k;
        for (int n = 1; n <= 9; ++n) k[n - 1] = std::string(keys::selectedlevelPrefix) + std::to_string(n);
        return k;
    }();
    const std::array<const Ref<Object>*, 9> objects{&level2, &level3, &level4, &level5, &level6,
                                                    &level7, &level8, &level9, &level10};
    const Store& store = world().store();
    // A value must equal its own key's number: "selectedlevel3" = 3 hides `level4`, while 1 under
    // that key hides nothing.
    for (int n = 1; n <= 9; ++n)
        if (store.getInt(kKeys[n - 1]) == n) need(*objects[n - 1]).setActive(false);
}

}  // namespace mc::game
