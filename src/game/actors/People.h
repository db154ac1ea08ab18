#pragma once
// A walker that paces back and forth over a beat of 4.89 units along its parent's x axis: it
// walks along its own forward axis and turns by 179.9° at each end, so its heading drifts by
// 0.2° every out-and-back. The scene faces it along its parent's +x axis.
#include "platform/core/Behaviour.h"

namespace mc::game {

class People : public Behaviour {
public:
    static void describe(ClassBuilder<People>& c);

    /// Walking speed, world units per second along its own forward axis.
    float speed = 0.0f;

    /// Takes its local x position as the near end of the beat.
    void onStart() override;
    /// Walks, then turns at the far end, or at the near end once it has turned at the far end.
    void onUpdate() override;

private:
    float newcal = 0.0f;  // local x at the start: the near end of the beat
    bool xyz = false;     // it has turned at the far end at least once
};

}  // namespace mc::game
