#pragma once
// Turns its object to face the object of the player's current form. The form index in use is
// shared by every LookAtt, so an unknown form number keeps all of them on the form they faced.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

class LookAtt : public Behaviour {
public:
    static void describe(ClassBuilder<LookAtt>& c);

    /// The player's form objects, by form number (0 lion, 1 robot, 2 car).
    std::vector<Ref<Object>> target;
    /// The form index in use; written only by LookAtt.
    static inline int changer = 0;

    void onStart() override;
    void onUpdate() override;

private:
    void chooseForm();

    Ref<Object> Player;  // the object faced: target[changer]
};

}  // namespace mc::game
