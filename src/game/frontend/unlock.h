#pragma once
// Hides level objects by the stored "selectedlevel1" to "selectedlevel9" keys, every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class unlock : public Behaviour {
public:
    static void describe(ClassBuilder<unlock>& c);

    /// Objects of levels 2 to 10: "selectedlevelN" = N hides `level` N + 1.
    Ref<Object> level2, level3, level4, level5, level6, level7, level8, level9, level10;

    void onUpdate() override;
};

}  // namespace mc::game
