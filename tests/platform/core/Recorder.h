#pragma once
// A behaviour that writes every moment the engine calls into the journal, under its label.
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/world/World.h"
#include "platform/core/Journal.h"

namespace mc::test {

/// Records "label.create", "label.enable", "label.start", "label.fixed", "label.update",
/// "label.step", "label.tick", "label.late", "label.disable" and "label.destroy".
class Recorder : public Behaviour {
public:
    static void describe(ClassBuilder<Recorder>& c) {
        c.field("label", &Recorder::label)
            .field("stepsOnStart", &Recorder::stepsOnStart)
            .field("tickOnStart", &Recorder::tickOnStart)
            .method("Tick", &Recorder::Tick)
            .sequence("Steps", &Recorder::Steps);
    }

    std::string label;          ///< empty: the object's name
    bool stepsOnStart = false;  ///< starts "Steps" in onStart
    bool tickOnStart = false;   ///< repeats "Tick" every 0.02 s from onStart

    void Tick() { note("tick"); }
    /// One "step" line every frame, for ever.
    Task Steps() {
        for (;;) {
            note("step");
            co_await NextFrame{};
        }
    }

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override {
        note("start");
        if (stepsOnStart) startSequence("Steps");
        if (tickOnStart) repeat("Tick", 0.0f, Clock::kFixedStep);
    }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void note(const char* what) {
        Journal::add(world().clock().frameCount(), label.empty() ? object().name() : label, what);
    }
};

}  // namespace mc::test
