#pragma once
// The stress scene as the benchmarks play it: its populations scaled to a share of their count.
#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/world/World.h"

namespace mc_bench {

/// The groups whose children are the stress scene's enemies, civilians and cars.
inline std::vector<mc::Object*> stressPopulations(mc::World& w) {
    std::vector<mc::Object*> groups;
    for (const char* path : {"Stress/Enemies", "Stress/Traffic"})
        if (mc::Object* o = w.findPath(path)) groups.push_back(o);
    if (mc::Object* civilians = w.findPath("Stress/Civilians"))
        for (mc::Object* g : civilians->children()) groups.push_back(g);
    return groups;
}

/// How far the second copy of the city lies from the first: the width of its ground.
constexpr float kTwinOffset = 200.0f;

/// Scales every population of the stress scene to `percent` of its count (50, 100 or 200). At 200
/// the city itself is doubled beside the first one, and each copy stands in the second city where
/// its original stands in the first, so that the density of the scene stays the same and the
/// figures show how the cost grows with the count, not with crowding.
inline void scaleStress(mc::World& w, int percent) {
    const mc::Vec3 twin(kTwinOffset, 0.0f, 0.0f);
    if (percent > 100)
        if (mc::Object* city = w.findPath("City")) w.instantiate(*city, city->position() + twin, city->rotation());
    for (mc::Object* group : stressPopulations(w)) {
        const std::vector<mc::Object*> members = group->children();
        for (std::size_t i = 0; i < members.size(); ++i) {
            mc::Object& m = *members[i];
            if (percent < 100 && i % 2 == 1) w.destroy(m);
            if (percent > 100) {
                mc::Object& copy = w.instantiate(m, m.position() + twin, m.rotation(), group);
                copy.setName(m.name() + "Twin");
            }
        }
    }
}

}  // namespace mc_bench
