/*
 * Gives the scene tests a component whose state shows what a loader wrote and what a binding
 * called. Scene data reaches the registered fields by the names listed in describe, while the two
 * operations leave their traces in number and heard. The type must be registered before a scene
 * that uses it is loaded, which the test fixtures do in their constructors.
 */
#pragma once
// A behaviour with a field of every kind a scene file can set, and operations for bindings.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Ui.h"

namespace mc::test {

/// Registered as "FieldProbe" by `registerFieldProbe`.
class FieldProbe : public Behaviour {
public:
    enum class Mode { Off = 0, Slow = 1, Fast = 2 };

    // The strings are the names scene files and bindings use, so renaming one breaks the test
    // scenes even if the member keeps its name. The members heard and number are left out on
    // purpose of the list: a scene cannot set them, so they change only through the operations.
    static void describe(ClassBuilder<FieldProbe>& c) {
        c.field("count", &FieldProbe::count)
            .field("speed", &FieldProbe::speed)
            .field("armed", &FieldProbe::armed)
            .field("word", &FieldProbe::word)
            .field("size2", &FieldProbe::size2)
            .field("dir", &FieldProbe::dir)
            .field("tint", &FieldProbe::tint)
            .field("target", &FieldProbe::target)
            .field("bar", &FieldProbe::bar)
            .field("numbers", &FieldProbe::numbers)
            .field("targets", &FieldProbe::targets)
            .field("bars", &FieldProbe::bars)
            .field("points", &FieldProbe::points)
            .field("mode", &FieldProbe::mode)
            .field("onHit", &FieldProbe::onHit)
            .method("SetNumber", &FieldProbe::SetNumber)
            .method("Ping", &FieldProbe::Ping);
    }

    int count = 0;
    float speed = 0.0f;
    bool armed = false;
    std::string word;
    Vec2 size2{0.0f};
    Vec3 dir{0.0f};
    Color tint{0.0f};
    Ref<Object> target;
    Ref<Image> bar;
    std::vector<int> numbers;
    std::vector<Ref<Object>> targets;
    std::vector<Ref<Image>> bars;
    std::vector<Vec3> points;
    Mode mode = Mode::Off;
    // Bound in scene data to a target and a method name, then run through the world.
    Call onHit;

    /// What bindings did, in order: "SetNumber(7)", "Ping".
    std::vector<std::string> heard;
    int number = 0;

    // Keeps the last value in number and the order of calls in heard, so SetNumber(7) leaves 7 and
    // adds "SetNumber(7)".
    void SetNumber(int n) {
        number = n;
        heard.push_back("SetNumber(" + std::to_string(n) + ")");
    }
    void Ping() { heard.push_back("Ping"); }
};

/// Registers FieldProbe (again: harmless).
inline void registerFieldProbe() { TypeRegistry::global().add<FieldProbe>("FieldProbe"); }

}  // namespace mc::test
